// Filling language-string templates with values.
//
// The texts of the language table come from the installation, so they are never
// handed to printf as a format. A text is a template: its directives are filled from a
// typed argument list.
//
//   FormatUiText("%s has %d points", {name, points})       -> std::string
//   FormatUiString(731, {zoneName, 3})                     -> the table's entry 731
//
// Directives, in the printf spelling the tables use:
//   %%                      a single '%'
//   %s                      text
//   %d %i                   an integer, signed
//   %u %x                   an integer, unsigned decimal / lower-case hex; a negative
//                           value that fits in 32 bits reads as its 32-bit pattern
//   %f                      a floating-point value, 6 decimals unless a precision is given
// Each may carry the flags '-' (left-justify) and '0' (pad numbers with zeros), a width
// up to kUiFormatMaxWidth and, for %f only, a precision ".N" up to kUiFormatMaxPrecision;
// the length modifiers h, l and ll are accepted and change nothing.
//
// Every directive above takes the next argument in order. A directive never reaches
// the result: when its argument is of another kind, a number changes into the
// directive's kind (an integer for %f becomes a real, a real for %d/%i/%u/%x rounds
// to the nearest integer), a number for %s is written in its plain form (a real with
// up to six decimals, trailing zeros dropped) and a text for a number is written as
// it stands, each padded by the directive's width; a directive without an argument
// writes nothing. Anything else that starts with '%' (%n, %p, %c, '*' widths, a
// precision on %d, an unknown letter, a lone '%' at the end) is not a directive of
// ours: it is written as it stands and takes no argument. UiTextTakesValues tells
// whether a text takes its values exactly, so that tests hold the language texts to it.
//
// The result is at most `limit` bytes; a cut never leaves the lead byte of a two-byte
// character (a byte of 0x80 or more starts one) at its end.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class CString;

constexpr size_t kUiFormatLimit = 4096;
constexpr int kUiFormatMaxWidth = 256;
constexpr int kUiFormatMaxPrecision = 32;

// One argument: an integer (held in 64 bits), a floating-point value or a text.
class UiArg {
public:
    enum class Kind { integer, real, text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) UiArg(T value)
        : m_kind(Kind::integer), m_integer(static_cast<int64_t>(value))
    {
        static_assert(sizeof(T) < sizeof(uint64_t) || std::is_signed_v<T>,
                      "an unsigned 64-bit value does not fit the signed 64-bit argument");
    }
    template <std::floating_point T>
    UiArg(T value) : m_kind(Kind::real), m_real(static_cast<double>(value))
    {
    }
    UiArg(const char* text) : m_kind(Kind::text), m_text(text ? text : "") {}
    UiArg(std::string_view text) : m_kind(Kind::text), m_text(text) {}
    UiArg(const std::string& text) : m_kind(Kind::text), m_text(text) {}
    UiArg(const CString& text);

    Kind kind() const { return m_kind; }
    int64_t integer() const { return m_integer; }
    double real() const { return m_real; }
    std::string_view text() const { return m_text; }

private:
    Kind m_kind = Kind::integer;
    int64_t m_integer = 0;
    double m_real = 0;
    std::string_view m_text; // borrowed: the argument lives for the call only
};

std::string FormatUiText(std::string_view text, std::span<const UiArg> args, size_t limit = kUiFormatLimit);
inline std::string FormatUiText(std::string_view text, std::initializer_list<UiArg> args, size_t limit = kUiFormatLimit)
{
    return FormatUiText(text, std::span<const UiArg>(args.begin(), args.size()), limit);
}

// The language table's entry `index` (empty outside the table) filled as above.
std::string FormatUiString(int index, std::initializer_list<UiArg> args, size_t limit = kUiFormatLimit);

// As FormatUiText, but when the text's directives do not match the values (a directive
// of another kind or without a value, one refused as it stands such as %n or a '*'
// width, or values left over), the values no directive took follow the result, each
// after a blank, and a trace line says so. Bounded the same way.
std::string FormatUiTextOrValues(std::string_view text, std::span<const UiArg> args, size_t limit = kUiFormatLimit);
inline std::string FormatUiTextOrValues(std::string_view text, std::initializer_list<UiArg> args,
                                        size_t limit = kUiFormatLimit)
{
    return FormatUiTextOrValues(text, std::span<const UiArg>(args.begin(), args.size()), limit);
}
std::string FormatUiStringOrValues(int index, std::initializer_list<UiArg> args, size_t limit = kUiFormatLimit);
// True when every directive of the text is one of ours and takes a value of its own
// kind, and no value is left over.
bool UiTextTakesValues(std::string_view text, std::span<const UiArg> args);

// Where the trace lines go (standard error without one; tests record them).
using UiFormatTraceSink = void (*)(const char* line);
void SetUiFormatTraceSink(UiFormatTraceSink sink);
