#pragma once
// The personalisation service: per-user layouts and the panels' saved values.
// It is always present in this installation, so modules that act only when it
// exists always do.

class TnDMPersonalizacao {
public:
    TnDMPersonalizacao() = default;
};

// The service; never nullptr.
TnDMPersonalizacao *nDMPersonalizacao();
