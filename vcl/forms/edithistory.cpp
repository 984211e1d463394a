// SPDX-License-Identifier: MIT
#include "edithistory.h"

#include <algorithm>
#include <utility>

namespace vcl {

// The step is put together before anything changes, so a failed allocation leaves the history
// as it was.
void EditHistory::Record(const QString &after, bool typed) {
    const QString &before = text_;
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    Step step{head, before.sliced(head, before.size() - head - tail),
              after.sliced(head, after.size() - head - tail), false};
    step.typed = typed && step.removed.size() + step.inserted.size() == 1;
    if (!Merged(step))
        undo_.push_back(std::move(step));
    redo_.clear();
    text_ = after;
}

bool EditHistory::Merged(const Step &step) {
    if (!step.typed || undo_.empty() || !undo_.back().typed)
        return false;
    Step &last = undo_.back();
    // Typed or deleted beside the same character, it could have been anywhere along that
    // character's run: the texts tell only the last place. The run before it may end earlier.
    const QChar c = step.inserted.isEmpty() ? step.removed.front() : step.inserted.front();
    qsizetype earliest = step.at;
    while (earliest > 0 && text_.at(earliest - 1) == c)
        --earliest;
    const auto could = [&](qsizetype at) { return at >= earliest && at <= step.at; };
    if (step.removed.isEmpty() && last.removed.isEmpty() && could(last.at + last.inserted.size())) {
        last.inserted += step.inserted; // typing on
        return true;
    }
    if (!step.inserted.isEmpty() || !last.inserted.isEmpty())
        return false;
    if (could(last.at - 1)) { // Backspace
        last.removed.prepend(step.removed);
        --last.at;
        return true;
    }
    if (could(last.at)) { // Delete
        last.removed += step.removed;
        return true;
    }
    return false;
}

void EditHistory::Restart(const QString &text) {
    undo_.clear();
    redo_.clear();
    text_ = text;
}

qsizetype EditHistory::SizeAfterUndo() const {
    return text_.size() - undo_.back().inserted.size() + undo_.back().removed.size();
}

qsizetype EditHistory::SizeAfterRedo() const {
    return text_.size() - redo_.back().removed.size() + redo_.back().inserted.size();
}

qsizetype EditHistory::Undo() { return Move(undo_, redo_, &Step::inserted, &Step::removed); }

qsizetype EditHistory::Redo() { return Move(redo_, undo_, &Step::removed, &Step::inserted); }

// The new text is put together before the step moves, so a failed allocation leaves both.
qsizetype EditHistory::Move(std::vector<Step> &from, std::vector<Step> &to, QString Step::*shown,
                            QString Step::*comes) {
    const Step &step = from.back();
    QString moved =
        text_.left(step.at) + step.*comes + text_.sliced(step.at + (step.*shown).size());
    to.push_back(std::move(from.back()));
    from.pop_back();
    text_ = std::move(moved);
    return to.back().at + (to.back().*comes).size();
}

} // namespace vcl
