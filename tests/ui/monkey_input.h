// SPDX-License-Identifier: MIT
#pragma once

// What the monkey (monkey.h) types, pastes and picks: seeded choices and texts, the numbers in
// every shape the conversion takes, the texts it rejects and the line breaks a paste is cut at.
// Knows no window.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <random>

class MonkeyInput {
public:
    explicit MonkeyInput(quint32 seed) : rng_(seed) {}

    // The decimal separator the conversion takes now, which most numbers use.
    char32_t separator = U'.';

    // Texts the conversion rejects, or takes only as a fault, or in one locale only.
    inline static const QStringList kRejected =
        QString::fromUtf8(
            "inf|nan|-|+|e5|1e|1,000.5|1.2.3|\t4|4\n5|1 2|0x10|−3|čř|1٫5|🙂|1E5000|"
            "1e400|-1e-400|1E0500|1.2e4932")
            .split(QLatin1Char('|'));

    // The line breaks a pasted text is cut at, and the pair Windows writes.
    inline static const QStringList kLineBreaks =
        QString::fromUtf8("\n|\r\n|\r|\v|\f|\u0085|\u2028|\u2029").split(QLatin1Char('|'));

    // ---- choices -------------------------------------------------------------------------------
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Percent(int p) { return Below(100) < p; }
    template <class T> const T &Pick(std::initializer_list<T> list) {
        return list.begin()[Below(int(list.size()))];
    }

    // A text to paste: empty, one character, a number in any shape the conversion takes (with
    // either separator), a rejected text, several lines, or a long run of digits up to a
    // megabyte.
    QString RandomText() {
        switch (Below(11)) {
        case 0:
            return {};
        case 1:
            return QString(RandomChar());
        case 2:
        case 3:
        case 4:
            return RandomNumber();
        case 5:
        case 6: {
            QString t = RandomNumber();
            t.insert(Below(int(t.size()) + 1), RandomChar());
            return t;
        }
        case 7:
            return kRejected[Below(int(kRejected.size()))];
        case 8: {
            // Only the first line is taken; the rest may be anything.
            QString t = Percent(80) ? RandomNumber() : QString();
            for (int n = Below(3) + 1; n > 0; --n)
                t += kLineBreaks[Below(int(kLineBreaks.size()))] + RandomNumber();
            return t;
        }
        default: {
            // Lengths spread evenly over their binary logarithm, up to 2^20.
            const int length = 1 << Below(21);
            QString t(length, QLatin1Char('0'));
            t[length - 1] = QLatin1Char('1' + Below(9));
            if (Percent(30))
                t.insert(Below(length), Pick<QString>({".", ",", "e", "x", " "}));
            return t;
        }
        }
    }

    // A number in one of the shapes the conversion takes, with either separator.
    QString RandomNumber() {
        // Mostly the separator the conversion takes now.
        const QString sep =
            Percent(75) == (separator == U',') ? QStringLiteral(",") : QStringLiteral(".");
        auto digits = [&](int most) {
            QString d;
            for (int n = Below(most) + 1; n > 0; --n)
                d += QLatin1Char('0' + Below(10));
            return d;
        };
        QString t = QString(Percent(20) ? Below(3) : 0, QLatin1Char(' '));
        if (Percent(40))
            t += Percent(50) ? QLatin1Char('-') : QLatin1Char('+');
        switch (Below(4)) {
        case 0:
            t += digits(6);
            break;
        case 1:
            t += digits(4) + sep + digits(6);
            break;
        case 2:
            t += sep + digits(4);
            break;
        default:
            t += digits(3) + sep;
            break;
        }
        if (Percent(30)) {
            t += Percent(50) ? QLatin1Char('E') : QLatin1Char('e');
            if (Percent(50))
                t += Percent(50) ? QLatin1Char('-') : QLatin1Char('+');
            if (Percent(80))
                t += Percent(10) ? Pick<QString>({"400", "5000", "0500", "308", "309", "4932"})
                                 : digits(2);
        }
        t += QString(Percent(20) ? Below(3) : 0, QLatin1Char(' '));
        return t;
    }

private:
    static QChar RandomChar(std::mt19937 &rng) {
        static const QString pool = QString::fromUtf8("0123456789+-eE., \txž€\n");
        return pool[std::uniform_int_distribution<int>(0, int(pool.size()) - 1)(rng)];
    }
    QChar RandomChar() { return RandomChar(rng_); }

    std::mt19937 rng_;
};
