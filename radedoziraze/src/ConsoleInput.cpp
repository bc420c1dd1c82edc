/*
 * Edits one line of text that arrives a byte at a time, where a byte with its top bit set leads a
 * two-byte character. WindowProc passes typed bytes to BackSpace, DoEnter or AddByte and copies
 * the input method's unfinished text into m_composition. GetTotalString joins line and composition
 * and keeps the result, so code that changes either must clear m_totalValid. An object without an
 * input method still takes plain characters.
 */
#include "radedoziraze/ConsoleInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsLeadByte(char c) { return (static_cast<BYTE>(c) & 0x80) != 0; }

} // namespace

CConsoleInput::CConsoleInput() = default;

CConsoleInput::CConsoleInput(const CConsoleInput& other) { CopyFrom(other); }

CConsoleInput& CConsoleInput::operator=(const CConsoleInput& other)
{
    if (this != &other) CopyFrom(other);
    return *this;
}

void CConsoleInput::CopyFrom(const CConsoleInput& other)
{
    m_length = other.m_length;
    std::memcpy(m_line, other.m_line, sizeof m_line);
    std::memcpy(m_composition, other.m_composition, sizeof m_composition);
    std::memcpy(m_lastEntered, other.m_lastEntered, sizeof m_lastEntered);
    std::memcpy(m_total, other.m_total, sizeof m_total);
    m_totalValid = other.m_totalValid;
    m_hangul = other.m_hangul;
    m_active = other.m_active;
    m_changed = other.m_changed;
    m_window = other.m_window;
    m_limit = other.m_limit;
    // The copy never shares the source's input method, so it is marked as having none when the
    // source had one. Its destructor then has no context to give back.
    m_noInputMethod = other.m_noInputMethod || other.m_inputMethod != nullptr;
    m_backspaceCode = other.m_backspaceCode;
    m_enterCode = other.m_enterCode;
    // The context keeps a single owner; a copy that owned one gives it back first.
    if (m_inputMethod) m_inputMethod->DestroyContext();
    m_inputMethod = nullptr;
}

CConsoleInput::~CConsoleInput()
{
    if (m_active && m_inputMethod) m_inputMethod->DestroyContext();
    m_inputMethod = nullptr;
    m_active = false;
}

int CConsoleInput::ClampLimit(int limit) { return std::clamp(limit, 0, kMaxLimit); }

void CConsoleInput::Init(void* window, int limit, IConsoleInputMethod* inputMethod)
{
    if (m_active) return;
    // Without a usable context the object still becomes active, only without composition. A second
    // Init on an active object does nothing.
    if (!inputMethod || !inputMethod->CreateContext(window)) {
        m_noInputMethod = true;
        m_limit = ClampLimit(limit);
        m_active = true;
        return;
    }
    m_inputMethod = inputMethod;
    m_limit = ClampLimit(limit);
    m_window = window;
    ReadConversionMode();
    m_active = true;
}

void CConsoleInput::ReadConversionMode()
{
    DWORD status = 0;
    m_hangul = m_inputMethod && m_inputMethod->GetConversionStatus(status) && (status & IME_CMODE_NATIVE) != 0;
}

// Walks from the start because a trail byte may have its top bit set too, so the last byte alone
// proves nothing. B0 A1 gives false, B0 A1 B0 gives true.
bool CConsoleInput::EndsWithLeadByte() const
{
    int i = 0;
    while (i < m_length) {
        if (IsLeadByte(m_line[i])) {
            if (i + 1 >= m_length) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

void CConsoleInput::AddByte(BYTE c)
{
    // A lead byte needs room for its trail byte as well. The trail byte that
    // completes a stored lead byte always has that room, so a character is never
    // cut in half at the limit.
    const bool completesCharacter = EndsWithLeadByte();
    const bool lead = (c & 0x80) != 0 && !completesCharacter;
    // With a limit of 4 and 3 bytes stored, a lead byte is refused (3 < 3 fails) while a plain
    // byte still fits (3 < 4).
    const int room = lead ? m_limit - 1 : m_limit;
    if (m_length < room && m_length < kMaxLimit) {
        m_line[m_length++] = static_cast<char>(c);
        m_line[m_length] = '\0';
    }
}

void CConsoleInput::DoEnter()
{
    // The entered line is line followed by composition, exactly as the total text.
    std::snprintf(m_lastEntered, sizeof m_lastEntered, "%s%s", m_line, m_composition);
    m_totalValid = false;
    OnEnter();
    m_length = 0;
    // Cleared again because OnEnter may have called GetTotalString, which would have cached the
    // text being erased here.
    m_totalValid = false;
    std::memset(m_composition, 0, sizeof m_composition);
    std::memset(m_line, 0, sizeof m_line);
}

void CConsoleInput::WindowProc(UINT message, uintptr_t wParam, intptr_t /*lParam*/)
{
    switch (message) {
    case WM_CHAR: {
        m_totalValid = false;
        const BYTE c = static_cast<BYTE>(wParam & 0xFF);
        if (c == m_backspaceCode) BackSpace();
        else if (c == m_enterCode) DoEnter();
        else AddByte(c);
        m_changed = true;
        OnDraw();
        break;
    }
    case WM_IME_COMPOSITION: {
        if (m_inputMethod) {
            char buf[kCompositionBytes] = {};
            const int n = m_inputMethod->GetCompositionString(buf, kCompositionBytes - 1);
            // A negative count leaves the old composition standing; zero empties it.
            if (n >= 0) {
                std::memset(m_composition, 0, sizeof m_composition);
                std::memcpy(m_composition, buf, static_cast<size_t>(std::min(n, kCompositionBytes - 1)));
                m_totalValid = false;
            }
        }
        m_changed = true;
        OnDraw();
        break;
    }
    case WM_IME_NOTIFY:
        if (wParam == IMN_SETCONVERSIONMODE) ReadConversionMode();
        OnDraw();
        break;
    default: break;
    }
}

// Removes one whole character, found by walking from the start. For 'a' B0 A1 the last step is 2
// bytes wide, so the length goes from 3 to 1.
void CConsoleInput::BackSpace()
{
    if (m_length <= 0) return;
    int i = 0;
    int last = 1;
    while (i < m_length) {
        last = (IsLeadByte(m_line[i]) && i + 1 < m_length) ? 2 : 1;
        i += last;
    }
    const int newLength = std::max(0, m_length - last);
    std::memset(m_line + newLength, 0, static_cast<size_t>(m_length - newLength));
    m_length = newLength;
}

void CConsoleInput::Enter() { DoEnter(); }

// Text already typed is dropped rather than cut to the new limit.
void CConsoleInput::SetInputLength(int limit)
{
    m_limit = ClampLimit(limit);
    m_length = 0;
    std::memset(m_line, 0, sizeof m_line);
    std::memset(m_composition, 0, sizeof m_composition);
    m_totalValid = false;
}

const char* CConsoleInput::GetTotalString()
{
    if (!m_totalValid) {
        std::snprintf(m_total, sizeof m_total, "%s%s", m_line, m_composition);
        m_totalValid = true;
    }
    return m_total;
}

// Reading the flag clears it. A character message sets it even when AddByte had no room for the
// byte.
bool CConsoleInput::IsStringChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
