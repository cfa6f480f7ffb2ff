#pragma once
// A person of the suite (PESSOA: suppliers and other people) as a person field
// shows it: code, name and federal registration (CNPJ or CPF), and the reading
// of what the user types into such a field.

#include <QString>

struct TnDadosPessoa {
    qint64 Codigo = 0;
    QString Nome;
    QString InscrFederal;
    // False when the code is empty or no such person exists.
    bool Existe = false;

    // "Name - CNPJ/CPF" (the name alone without a registration); empty when
    // the person does not exist.
    QString Texto() const;

    // The person of that code (Existe false when there is none).
    static TnDadosPessoa Ler(qint64 codigo);
    // The code of the person a typed text names: a code; a CNPJ/CPF with or
    // without its punctuation; else the whole name or a part of it that only
    // one person's name holds (letter case ignored). Raises EnErro when no
    // person, or more than one, matches.
    static qint64 Procurar(const QString &texto);
};
