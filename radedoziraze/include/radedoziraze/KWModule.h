// Library start-up: when the engine library is loaded it sets up its process-wide
// state and the records of the loading thread, and from then on every thread
// started through the platform's CreateThread gets its thread record, read table
// and remote-call record before its own code runs, freed again after it returns.
#pragma once

class CKWModule {
public:
    // Kept for programs that link the library's resources at start-up; the
    // library needs nothing of it here.
    static void InitDynLink() {}
    // Whether the process set-up ran (it runs when the library is loaded).
    static bool IsInitialised();
    CKWModule& operator=(const CKWModule&) { return *this; }
};
