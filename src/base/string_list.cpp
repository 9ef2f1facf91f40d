/*
 * Lines are kept in a vector, and Add returns the index the new line got. Assign replaces the
 * lines only from another string list; any other source falls back to the base copy protocol.
 */
#include "base/string_list.h"

#include "base/list_error.h"

const UString& TStringList::Strings(int index) const {
    if (index < 0 || index >= Count()) RaiseListIndexError(index);
    return lines_[index];
}

int TStringList::Add(UStringView line) {
    lines_.emplace_back(line);
    return Count() - 1;
}

void TStringList::AddStrings(const TStringList& lines) {
    // A copy first: the list may be added to itself.
    const std::vector<UString> added = lines.lines_;
    lines_.insert(lines_.end(), added.begin(), added.end());
}

UString TStringList::Text() const {
    UString text;
    for (const UString& line : lines_) text += line + u"\r\n";
    return text;
}

void TStringList::Assign(const TPersistent& source) {
    if (const auto* lines = dynamic_cast<const TStringList*>(&source)) {
        // Assigning a list to itself leaves it unchanged.
        if (lines != this) lines_ = lines->lines_;
        return;
    }
    TPersistent::Assign(source);
}
