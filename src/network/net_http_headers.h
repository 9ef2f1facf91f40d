#pragma once
// Header lines as received, and lookup by name.
#include <vector>

#include "base/ustring.h"

class TNetHeaderList {
public:
    void Clear() { lines_.clear(); }
    void Add(UString line) { lines_.push_back(std::move(line)); }
    const std::vector<UString>& Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }

    // The value of the first header of that name (case ignored), with its continuation lines
    // joined by one blank and surrounding blanks trimmed; empty when there is none.
    UString Values(UStringView name) const;
    // The values of every header of that name, in order.
    std::vector<UString> AllValues(UStringView name) const;

private:
    std::vector<UString> lines_;
};
