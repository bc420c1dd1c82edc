// What the client's code asks of the language table, read from the code itself: the
// arguments of its string calls, as numbers or as named constants (and the constant
// arrays they index).
#pragma once

#include <map>
#include <string>

namespace clientscan {

// Each string number the code asks for, with the file that asks for it.
std::map<int, std::string> AskedNumbers();

// Each string number whose text the code fills with values (FormatUiString and its
// variants, or FormatUiText over the number's text), with the file that does it.
std::map<int, std::string> FormattedNumbers();

} // namespace clientscan
