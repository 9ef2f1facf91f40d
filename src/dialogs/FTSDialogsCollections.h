/*
 * Button and field descriptions live in collections that the dialog owns, and each collection
 * makes its items through a factory that defaults to the plain item type. Fields can be walked in
 * two ways: through the enumerator's MoveNext and Current, or through a range-based loop. Both
 * read each item by its index from the collection at every step.
 */
#pragma once
// The dialog's lists of button and input-field descriptions, in the order the window shows them.
#include "FTSDialogsItems.h"
#include "base/collection.h"

class TConfigurableDialog;

using TConfigurableDialogButtonClass = std::unique_ptr<TConfigurableDialogButton> (*)(TCollection&);
using TConfigurableDialogEditClass = std::unique_ptr<TConfigurableDialogEdit> (*)(TCollection&);

class TConfigurableDialogButtons : public TOwnedCollection<TConfigurableDialog, TConfigurableDialogButton> {
public:
    // AButtonClass is the factory for new items. By default it makes a plain
    // TConfigurableDialogButton, and another factory can supply a subclass.
    TConfigurableDialogButtons(TConfigurableDialog* AOwner, TConfigurableDialogButtonClass AButtonClass =
                                                                MakeCollectionItem<TConfigurableDialogButton>)
        : TOwnedCollection(AOwner, AButtonClass) {}
};

class TConfigurableDialogEdits;

// Walks the input fields in order: MoveNext, then Current, until MoveNext says there are no more.
class TConfigurableDialogEditsEnumerator {
public:
    explicit TConfigurableDialogEditsEnumerator(const TConfigurableDialogEdits& edits) : edits_(edits) {}
    bool MoveNext();
    TConfigurableDialogEdit& Current() const;

private:
    const TConfigurableDialogEdits& edits_;
    // -1 stands before the first field, so the first MoveNext steps to 0. Once the index reaches
    // Count it stays there, and MoveNext keeps returning false.
    int index_ = -1;
};

class TConfigurableDialogEdits : public TOwnedCollection<TConfigurableDialog, TConfigurableDialogEdit> {
public:
    TConfigurableDialogEdits(TConfigurableDialog* AOwner,
                             TConfigurableDialogEditClass AEditClass = MakeCollectionItem<TConfigurableDialogEdit>)
        : TOwnedCollection(AOwner, AEditClass) {}

    TConfigurableDialogEditsEnumerator GetEnumerator() const { return TConfigurableDialogEditsEnumerator(*this); }

    // For range-based loops over the fields.
    class Iterator {
    public:
        // A pointer rather than a reference lets the iterator be reassigned. The defaulted
        // equality compares both the collection and the index, so iterators of different
        // collections never match.
        Iterator(const TConfigurableDialogEdits& edits, int index) : edits_(&edits), index_(index) {}
        TConfigurableDialogEdit& operator*() const { return edits_->Items(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const TConfigurableDialogEdits* edits_;
        int index_;
    };
    Iterator begin() const { return {*this, 0}; }
    // End is one past the last index, so an empty collection gives begin == end and the loop body
    // never runs.
    Iterator end() const { return {*this, Count()}; }
};
