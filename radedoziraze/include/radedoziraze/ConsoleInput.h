// A one-line text input for a window that draws its own text. The owner feeds it
// the window's character and input-method messages; it keeps the typed line, the
// input method's composition in progress, the last entered line and whether the
// input method is in Hangul mode. Text is in the multi-byte code page: a byte with
// the high bit set starts a two-byte character.
#pragma once

#include <cstdint>

#include "platform/Types.h"

// The window's input method, as the console needs it. The platform layer (or a test)
// provides one; without it the console runs without an input method.
class IConsoleInputMethod {
public:
    virtual ~IConsoleInputMethod() = default;
    // Creates an own context for the window, associates it (keeping the window's
    // previous one) and moves the status window out of sight. False when no context
    // can be created.
    virtual bool CreateContext(void* window) = 0;
    // Gives the window back its previous context and destroys the own one.
    virtual void DestroyContext() = 0;
    // The conversion status bits; false when they cannot be read.
    virtual bool GetConversionStatus(DWORD& status) = 0;
    // The composition text in progress (code page bytes) into out, at most max bytes
    // (without terminator); returns the byte count, or -1 when the window's context
    // cannot be had.
    virtual int GetCompositionString(char* out, int max) = 0;
};

class CConsoleInput {
public:
    // The window messages the console understands.
    static constexpr UINT WM_CHAR = 0x0102;
    static constexpr UINT WM_IME_COMPOSITION = 0x010F;
    static constexpr UINT WM_IME_NOTIFY = 0x0282;
    static constexpr uintptr_t IMN_SETCONVERSIONMODE = 6;
    static constexpr DWORD IME_CMODE_NATIVE = 1;

    static constexpr int kLineBytes = 1000;
    static constexpr int kCompositionBytes = 10;
    static constexpr int kTotalBytes = 1010;
    static constexpr int kMaxLimit = kLineBytes - 1;

    CConsoleInput();
    // A copy takes the text and the flags but never the input-method context, which
    // stays with the original (two owners would destroy it twice).
    CConsoleInput(const CConsoleInput& other);
    CConsoleInput& operator=(const CConsoleInput& other);
    virtual ~CConsoleInput();

    // Does nothing once active. The limit is clamped to 0..999 so the line always
    // stays zero-terminated in its buffer.
    void Init(void* window, int limit, IConsoleInputMethod* inputMethod = nullptr);
    void WindowProc(UINT message, uintptr_t wParam, intptr_t lParam);
    void BackSpace();
    void Enter();
    void SetInputLength(int limit);

    const char* GetResultString() const { return m_line; }
    const char* GetCompositeString() const { return m_composition; }
    const char* GetLastEnteredString() const { return m_lastEntered; }
    const char* GetTotalString();
    int GetLength() const { return m_length; }
    int GetLimit() const { return m_limit; }
    bool IsHangul() const { return m_hangul; }
    bool IsActive() const { return m_active; }
    bool IsStringChanged();
    void* GetWindow() const { return m_window; }

protected:
    // The entered line: GetLastEnteredString() holds it, and GetResultString()
    // still holds it while OnEnter runs; the line is cleared afterwards.
    virtual void OnEnter() {}
    virtual void OnDraw() {}

private:
    void CopyFrom(const CConsoleInput& other);
    void ReadConversionMode();
    void DoEnter();
    void AddByte(BYTE c);
    bool EndsWithLeadByte() const;
    static int ClampLimit(int limit);

    int m_length = 0;
    char m_line[kLineBytes] = {};
    char m_composition[kCompositionBytes] = {};
    char m_lastEntered[kTotalBytes] = {};
    char m_total[kTotalBytes] = {};
    bool m_totalValid = false;
    bool m_hangul = false;
    bool m_active = false;
    bool m_changed = false;
    void* m_window = nullptr;
    int m_limit = 0;
    IConsoleInputMethod* m_inputMethod = nullptr; // set while this console owns a context
    bool m_noInputMethod = false;
    BYTE m_backspaceCode = 8;
    BYTE m_enterCode = 13;
};
