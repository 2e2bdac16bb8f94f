// Root of the record objects.
#pragma once

class CObjectBase {
public:
    virtual ~CObjectBase() = default;
};
