// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

namespace vcl {

// An edit box's undo history: the text it ends in, and the steps that led there, one per edit.
// A step keeps only what changed (where, the text taken out, the text put in), so a pasted
// megabyte costs one copy of itself, not one record per character as in Qt's line edit. A run
// of characters typed one after another, or deleted one after another (Backspace or Delete),
// is one step.
class EditHistory {
public:
    // The text the last step left, or the last undo or redo.
    const QString &Text() const { return text_; }

    // An edit from Text() to `after`; `typed`: by a key that types or deletes, which merges
    // with the run before it when it changes one character next to that run. Drops what could
    // be redone.
    void Record(const QString &after, bool typed);
    // No steps, ending in `text`: a text the program set.
    void Restart(const QString &text);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The length Text() would have after Undo() or Redo(), which must be possible.
    qsizetype SizeAfterUndo() const;
    qsizetype SizeAfterRedo() const;
    // Takes the last step back, or puts the last one taken back again; returns where the
    // cursor goes, just past the text the step leaves. Only when CanUndo() or CanRedo().
    qsizetype Undo();
    qsizetype Redo();

private:
    struct Step {
        qsizetype at;
        QString removed, inserted;
        bool typed; // one character typed or deleted: runs of them are one step
    };
    // Merges `step` into the run of typed steps it continues; false when it continues none.
    bool Merged(const Step &step);
    // Moves the last step of `from` onto `to`: the step's `shown` part of Text() becomes its
    // `comes` part; returns the cursor, just past that.
    qsizetype Move(std::vector<Step> &from, std::vector<Step> &to, QString Step::*shown,
                   QString Step::*comes);

    std::vector<Step> undo_, redo_;
    QString text_;
};

} // namespace vcl
