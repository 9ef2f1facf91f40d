#pragma once
// A list of lines of text.
#include <vector>

#include "base/persistent.h"

class TStringList : public TPersistent {
public:
    TStringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    // Raises EListError "List index out of bounds (%d)" outside 0 to Count - 1.
    const UString& Strings(int index) const;
    const std::vector<UString>& Lines() const { return lines_; }
    // The index of the new line.
    int Add(UStringView line);
    void AddStrings(const TStringList& lines);
    void Clear() { lines_.clear(); }
    // Every line followed by CR LF, the last one included.
    UString Text() const;

    // From another string list: its lines replace these.
    void Assign(const TPersistent& source) override;

private:
    std::vector<UString> lines_;
};
