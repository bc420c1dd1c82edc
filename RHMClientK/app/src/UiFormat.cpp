#include "app/UiFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/CString.h"

UiArg::UiArg(const CString& text) : m_kind(Kind::text), m_text(text.view()) {}

namespace {

struct Directive {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    char conversion = 0;
    size_t length = 0; // bytes of the directive, from its '%'
    bool takesArgument = false;
};

// Reads the directive at text[at] == '%'. A directive that is not one of ours comes
// back without takesArgument; its length is then 1 so only the '%' is copied and the
// bytes after it are read again as plain text.
Directive ReadDirective(std::string_view text, size_t at)
{
    Directive d;
    size_t i = at + 1;
    auto unknown = [&d]() {
        d = Directive{};
        d.length = 1;
        return d;
    };
    while (i < text.size() && (text[i] == '-' || text[i] == '0')) {
        if (text[i] == '-') d.left = true;
        else d.zero = true;
        ++i;
    }
    auto readNumber = [&](int limit, int& out) {
        int value = 0;
        bool any = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            any = true;
            ++i;
            if (value > limit) return false;
        }
        out = value;
        return any;
    };
    int width = 0;
    if (i < text.size() && text[i] >= '1' && text[i] <= '9' && !readNumber(kUiFormatMaxWidth, width)) return unknown();
    d.width = width;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int precision = 0;
        // "%.f" is precision 0 in printf; keep that reading.
        if (i < text.size() && text[i] >= '0' && text[i] <= '9' && !readNumber(kUiFormatMaxPrecision, precision))
            return unknown();
        d.precision = precision;
    }
    if (i < text.size() && text[i] == 'h') ++i;
    else if (i < text.size() && text[i] == 'l') {
        ++i;
        if (i < text.size() && text[i] == 'l') ++i;
    }
    if (i >= text.size()) return unknown();
    const char c = text[i];
    if (c == '%') {
        // Only the plain "%%" is the escaped percent sign.
        if (i != at + 1) return unknown();
        d.conversion = '%';
        d.length = 2;
        return d;
    }
    if (c != 's' && c != 'd' && c != 'i' && c != 'u' && c != 'x' && c != 'f') return unknown();
    if (d.precision >= 0 && c != 'f') return unknown();
    d.conversion = c;
    d.length = i + 1 - at;
    d.takesArgument = true;
    return d;
}

bool Fits(const Directive& d, const UiArg& arg)
{
    switch (d.conversion) {
    case 's': return arg.kind() == UiArg::Kind::text;
    case 'f': return arg.kind() == UiArg::Kind::real;
    default: return arg.kind() == UiArg::Kind::integer;
    }
}

// A real in its shortest plain form: six decimals at most, trailing zeros dropped.
std::string PlainReal(double v)
{
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.6f", v);
    if (n < 0) return std::string();
    std::string out(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
    if (std::isfinite(v) && out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

// The value a directive takes when its own kind differs: numbers change into the
// directive's kind (a real rounds to the nearest integer); a number for %s is written
// in its plain form, and a text for a number stays the text, so no value is lost and
// no directive is left in the result.
UiArg Converted(const Directive& d, const UiArg& arg, std::string& holder)
{
    const bool wantsText = d.conversion == 's', wantsReal = d.conversion == 'f';
    switch (arg.kind()) {
    case UiArg::Kind::integer:
        if (wantsReal) return UiArg(static_cast<double>(arg.integer()));
        holder = std::to_string(arg.integer());
        return UiArg(std::string_view(holder));
    case UiArg::Kind::real: {
        const double v = arg.real();
        if (!wantsText && std::isfinite(v) && std::fabs(v) < 9.0e18)
            return UiArg(static_cast<int64_t>(std::llround(v)));
        holder = PlainReal(v);
        return UiArg(std::string_view(holder));
    }
    case UiArg::Kind::text: break;
    }
    return arg;
}

// The value's characters before padding; a sign, when any, comes first.
std::string Render(const Directive& d, const UiArg& arg)
{
    char buffer[400];
    if (arg.kind() == UiArg::Kind::text) return std::string(arg.text());
    switch (d.conversion) {
    case 's': return std::string(arg.text());
    case 'f': {
        // The format here is our own literal; the value and precision are bounded, so
        // the largest double (309 digits) with 32 decimals still fits.
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", d.precision < 0 ? 6 : d.precision, arg.real());
        if (n < 0) return std::string();
        return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
    }
    case 'd':
    case 'i': {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, arg.integer());
        return std::string(buffer, r.ptr);
    }
    default: {
        const int64_t v = arg.integer();
        // An int of the original width printed with %u or %x shows its 32-bit pattern.
        const uint64_t u = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, u, d.conversion == 'x' ? 16 : 10);
        return std::string(buffer, r.ptr);
    }
    }
}

void Pad(const Directive& d, const UiArg& arg, std::string value, std::string& out)
{
    const size_t width = static_cast<size_t>(d.width);
    if (value.size() >= width) {
        out += value;
        return;
    }
    const size_t fill = width - value.size();
    if (d.left) {
        out += value;
        out.append(fill, ' ');
    } else if (d.zero && arg.kind() != UiArg::Kind::text) {
        // Zeros go between the sign and the digits; "inf" and "nan" pad with spaces.
        if (arg.kind() == UiArg::Kind::real && !std::isfinite(arg.real())) {
            out.append(fill, ' ');
            out += value;
            return;
        }
        size_t sign = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
        out.append(value, 0, sign);
        out.append(fill, '0');
        out.append(value, sign, std::string::npos);
    } else {
        out.append(fill, ' ');
        out += value;
    }
}

// Cuts to at most `limit` bytes at a character boundary.
void Bound(std::string& out, size_t limit)
{
    if (out.size() <= limit) return;
    size_t end = 0;
    while (end < limit) {
        const size_t step = static_cast<unsigned char>(out[end]) >= 0x80 ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    out.resize(end);
}

} // namespace

namespace {

// The formatter; *mismatch tells whether a directive took a value of another kind or
// found none, the text had a directive the formatter refuses, or values were left
// over; *used how many values the directives took.
std::string Format(std::string_view text, std::span<const UiArg> args, size_t limit, bool* mismatch,
                   size_t* used = nullptr)
{
    std::string out;
    size_t next = 0;
    size_t i = 0;
    // Stop reading once the output is past the limit: the rest would be cut anyway.
    while (i < text.size() && out.size() <= limit) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const Directive d = ReadDirective(text, i);
        if (d.conversion == '%') {
            out += '%';
        } else if (!d.takesArgument) {
            out += '%';
            if (mismatch) *mismatch = true;
        } else if (next >= args.size()) {
            // Nothing to fill in: the directive stands for nothing.
            if (mismatch) *mismatch = true;
        } else {
            const UiArg& arg = args[next++];
            if (Fits(d, arg)) {
                Pad(d, arg, Render(d, arg), out);
            } else {
                std::string holder;
                const UiArg value = Converted(d, arg, holder);
                Pad(d, value, Render(d, value), out);
                if (mismatch) *mismatch = true;
            }
        }
        i += d.length;
    }
    if (mismatch && i >= text.size() && next < args.size()) *mismatch = true;
    if (used) *used = next;
    Bound(out, limit);
    return out;
}

std::string ValueText(const UiArg& a)
{
    switch (a.kind()) {
    case UiArg::Kind::integer: return std::to_string(a.integer());
    case UiArg::Kind::real: return PlainReal(a.real());
    default: return std::string(a.text());
    }
}

UiFormatTraceSink g_trace = nullptr;

} // namespace

std::string FormatUiText(std::string_view text, std::span<const UiArg> args, size_t limit)
{
    return Format(text, args, limit, nullptr);
}

std::string FormatUiTextOrValues(std::string_view text, std::span<const UiArg> args, size_t limit)
{
    bool mismatch = false;
    size_t used = 0;
    std::string out = Format(text, args, limit, &mismatch, &used);
    if (!mismatch) return out;
    // The values no directive took follow the text, so none is lost.
    for (size_t k = used; k < args.size(); ++k) out += " " + ValueText(args[k]);
    const std::string line = "a language text does not take its values: \"" + std::string(text) + "\" -> " + out;
    if (g_trace) g_trace(line.c_str());
    else std::fprintf(stderr, "%s\n", line.c_str());
    Bound(out, limit);
    return out;
}

bool UiTextTakesValues(std::string_view text, std::span<const UiArg> args)
{
    bool mismatch = false;
    Format(text, args, std::string::npos, &mismatch);
    return !mismatch;
}

void SetUiFormatTraceSink(UiFormatTraceSink sink) { g_trace = sink; }
