// Reads every value type from arbitrary bytes. The first byte picks the type-check
// switch and the order in which types are read; every engine exception is an
// acceptable answer, anything else (a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "radedoziraze/SSPacket.h"

// Loads the bytes after the first into a packet and drains it with typed reads until the data runs
// out or 64 steps have passed. The selector plus the step number picks each case, so the sixteen
// reads follow one another in a ring whose starting point the input chooses. A first byte of 11
// passes 1 to the type check and starts at case 5: float, then double, then CString.
int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The switch is static, so it is set anew for each input; otherwise one input's choice would
    // carry over into the next.
    CSSPacket::SetCheckType(data[0] & 1);
    CSSPacket in(CSSPacket::modeLoad);
    try {
        in.Assign(data + 1, static_cast<int>(size - 1 > 65536 ? 65536 : size - 1));
    } catch (const CException&) {
        return 0;
    }
    unsigned selector = data[0] >> 1;
    // The step limit ends the loop even if a read leaves the position where it was.
    for (int step = 0; step < 64 && in.GetPoint() < in.GetSize(); ++step) {
        try {
            switch ((selector + static_cast<unsigned>(step)) % 16) {
            case 0: {
                bool v;
                in >> v;
                break;
            }
            case 1: {
                char v;
                in >> v;
                break;
            }
            case 2: {
                short v;
                in >> v;
                break;
            }
            case 3: {
                int v;
                in >> v;
                break;
            }
            case 4: {
                long long v;
                in >> v;
                break;
            }
            case 5: {
                float v;
                in >> v;
                break;
            }
            case 6: {
                double v;
                in >> v;
                break;
            }
            case 7: {
                CString v;
                in >> v;
                break;
            }
            case 8: {
                std::string v;
                in >> v;
                break;
            }
            case 9: {
                // Being static, the array meets each read still holding what earlier reads and
                // inputs left in it.
                static BYTEARRAY v;
                in >> v;
                break;
            }
            case 10: {
                CSSPacket inner(CSSPacket::modeLoad);
                in >> inner;
                break;
            }
            case 11: {
                SSVERSIONINFO v;
                in >> v;
                break;
            }
            case 12: {
                SSMACHINEID v;
                in >> v;
                break;
            }
            case 13: {
                COleDateTime v;
                in >> v;
                (void)v.GetYear();
                break;
            }
            case 14: {
                sockaddr_in v;
                in >> v;
                break;
            }
            case 15: {
                BYTE buf[64];
                // The length is 0 to 63, so it stays within the buffer.
                in.Read(buf, data[0] % 64);
                (void)in.IsFullReadBuffer();
                break;
            }
            }
        } catch (const CException&) {
            // refused input: the packet must still be usable
        }
    }
    return 0;
}
