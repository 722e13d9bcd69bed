#pragma once
// Table cases print as their name in test output instead of as raw bytes. A test file brings
// this into the namespace of its case structs with `using toolkittest::PrintTo;`.

#include <ostream>

namespace toolkittest {

template <class Case>
requires requires(const Case& c) { *std::declval<std::ostream*>() << c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace toolkittest
