#pragma once
// The silent exception: it unwinds like any other, and the top-level handler
// shows nothing for it. It is not an EnErro, so handlers of EnErro let it pass.

#include <exception>

class EAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

[[noreturn]] void Abort();
