#pragma once
// What the kit's row builder needs of a table's description: the NOT NULL
// columns without a default. The library that holds the catalogue installs the
// reader (VexaSchemaTesting for the module's tables, when its fixtures link).

#include <QList>
#include <QString>

namespace VexaTest {

struct TColunaExigida {
    enum TTipo { Numero, Texto, Data, DataHora };
    QString Nome;
    TTipo Tipo = Numero;
    int Tamanho = 0;   // of a text column
};

// The reader raises EnErro for a table the catalogue does not describe.
using TLeitorCatalogo = QList<TColunaExigida> (*)(const QString &tabela);
bool InstalarCatalogo(TLeitorCatalogo leitor);

} // namespace VexaTest
