#pragma once
// Collections: ordered lists of items of one class, which the collection makes and owns. An item
// knows its collection and tells it when it changes.
#include <functional>
#include <memory>
#include <vector>

#include "base/persistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection& collection) : collection_(collection) {}

    TCollection& Collection() const { return collection_; }
    int Index() const;
    // The name an editor lists the item by; the class name unless the item has a better one.
    virtual UString DisplayName() const;
    virtual void SetDisplayName(UStringView) {}

protected:
    void Changed();

private:
    TCollection& collection_;
};

class TCollection : public TPersistent {
public:
    // Makes a new item of the collection's item class for the collection.
    using ItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection&)>;
    explicit TCollection(ItemFactory itemClass) : itemClass_(std::move(itemClass)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    // Appends a new item.
    TCollectionItem& Add();
    // Raise EListError "List index out of bounds (%d)" outside 0 to Count - 1.
    TCollectionItem& Item(int index) const;
    // Copies value onto the item at that position.
    void SetItem(int index, const TCollectionItem& value);
    void Clear() { items_.clear(); }
    int IndexOf(const TCollectionItem& item) const;

    // From another collection: its items, copied one by one, replace these.
    void Assign(const TPersistent& source) override;
    // Told of each change to an item.
    virtual void Update(TCollectionItem&) {}

private:
    ItemFactory itemClass_;
    std::vector<std::unique_ptr<TCollectionItem>> items_;
};

// A collection of TItem (or a class derived from it) that reports its owner.
template <class TOwner, class TItem>
class TOwnedCollection : public TCollection {
public:
    using ItemClass = std::unique_ptr<TItem> (*)(TCollection&);
    TOwnedCollection(TOwner* owner, ItemClass itemClass)
        : TCollection([itemClass](TCollection& collection) { return itemClass(collection); }), owner_(owner) {}

    TOwner* Owner() const { return owner_; }
    TItem& Add() { return static_cast<TItem&>(TCollection::Add()); }
    TItem& Items(int index) const { return static_cast<TItem&>(Item(index)); }
    void SetItems(int index, const TItem& value) { SetItem(index, value); }

private:
    TOwner* owner_;
};

// The item class T, for a collection to make its items of.
template <class T>
std::unique_ptr<T> MakeCollectionItem(TCollection& collection) {
    return std::make_unique<T>(collection);
}
