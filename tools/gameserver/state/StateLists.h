#pragma once

// Lists of numbers kept in one text column as "1,2,3": the state parts store
// appearance, flowers and skills this way.

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

template <typename T>
std::string JoinNumbers(const std::vector<T>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// A part that is not a number, or does not fit T, reads as 0, so one damaged entry
// keeps the others in their places.
template <typename T>
std::vector<T> SplitNumbers(const std::string& text)
{
    std::vector<T> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        T value = 0;
        try {
            const long long v = std::stoll(part);
            if (v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                v <= static_cast<long long>(std::numeric_limits<T>::max()))
                value = static_cast<T>(v);
        } catch (const std::exception&) {
        }
        out.push_back(value);
    }
    return out;
}

// A seed line may name a place the configuration never listed: its row is made
// on first use.
inline void EnsurePlace(GameState& state, const std::string& code)
{
    state.Prepare("INSERT OR IGNORE INTO places(code) VALUES(?)").With(code).Run();
}

} // namespace gameserver
