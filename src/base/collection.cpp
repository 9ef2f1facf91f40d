/*
 * Items are held by unique_ptr in the collection's vector and are made only through the factory
 * given at construction, so the collection fixes each item's class. An item finds its own index by
 * searching that vector.
 */
#include "base/collection.h"

#include <algorithm>

#include "base/list_error.h"

int TCollectionItem::Index() const { return collection_.IndexOf(*this); }

UString TCollectionItem::DisplayName() const { return ClassName(typeid(*this)); }

void TCollectionItem::Changed() { collection_.Update(*this); }

TCollectionItem& TCollection::Add() {
    items_.push_back(itemClass_(*this));
    return *items_.back();
}

TCollectionItem& TCollection::Item(int index) const {
    if (index < 0 || index >= Count()) RaiseListIndexError(index);
    return *items_[index];
}

void TCollection::SetItem(int index, const TCollectionItem& value) { Item(index).Assign(value); }

int TCollection::IndexOf(const TCollectionItem& item) const {
    // Matches by address, so an equal item owned by another collection gives -1.
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& own) { return own.get() == &item; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TCollection::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TCollection*>(&source);
    if (!other) return TPersistent::Assign(source);
    // Without this, Clear would destroy the very items about to be copied.
    if (other == this) return;
    Clear();
    for (const auto& item : other->items_) Add().Assign(*item);
}
