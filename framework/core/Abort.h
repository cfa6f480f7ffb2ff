#pragma once
// The silent exception: it unwinds like any other, and the top-level handler
// shows nothing for it. It is not an EnErro, so handlers of EnErro let it pass.
//
// Adding context to an error: inside a catch block,
//   } catch (...) {
//       RelancarComContexto(QStringLiteral("Erro ao regerar encargos para o bem 12:"));
//   }
// raises the error again as EnErro with the context before its message, and
// lets the silent abort through untouched (catching std::exception would also
// catch it).

#include <exception>

class QString;

class EAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

[[noreturn]] void Abort();

// Only inside a catch block: the error being handled (EnErro or any
// std::exception) raised again as EnErro(contexto + its message); EAbort and
// anything else raised again as it is.
[[noreturn]] void RelancarComContexto(const QString &contexto);
