// The root of framework-style objects that are owned and deleted through a base
// pointer (holders, collections of objects).
#pragma once

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
