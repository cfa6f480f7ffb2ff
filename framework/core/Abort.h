#pragma once
// The silent exception: it unwinds like any other, and the top-level handler
// shows nothing for it. It is not an EnErro, so handlers of EnErro let it pass.
//
// Handling an error, the one way in modules and services: catch everything and
// let these helpers tell the error from the silent abort (catching
// std::exception would also catch the abort and turn it into an error).
//   } catch (...) {
//       RelancarComContexto(QStringLiteral("Erro ao regerar encargos para o bem 12:"));
//   }
// raises the error again as EnErro with the context before its message;
//   } catch (...) {
//       arvore->MsgTree(ntMsgErro, QStringLiteral("Limpeza cancelada! ") + TextoDoErro());
//   }
// reports it and goes on. Both raise the silent abort again untouched.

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
// Only inside a catch block: the text of the error being handled (an EnErro's
// message, another std::exception's what() read as UTF-8); EAbort and anything
// else raised again as it is.
QString TextoDoErro();
