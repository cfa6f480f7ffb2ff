#pragma once
// Parameters shared by the posting runs (of the assets and of the items), their
// clearing and the postings query.

#include "TnDeclaracaoProcesso.h"
#include "TnParametro.h"
#include "TnPowerParam.h"

#include <QDate>

namespace VexaParametrosContabilizacao {

// The entry kinds posted: Normal, Fiscal, Societário ("LN;LF;LS"), required.
inline TnParametro TiposLancamento(QString *membro)
{
    return {.Alias = QStringLiteral("pTipoLancamento"),
            .Caption = QStringLiteral("Tipo Lançamento"),
            .Tipo = TnTipoParam::CheckList,
            .Requerido = true,
            .Lista = QStringLiteral("Normal=LN;Fiscal=LF;Societário=LS"),
            .Membro = membro};
}

// The company, shown as "Empresa".
inline TnParametro Empresa(qint64 *membro)
{
    TnParametro p = Nparametros::Empresa(membro);
    p.Caption = QStringLiteral("Empresa");
    p.Requerido = false;
    return p;
}

// The branches whose movement is posted (several at once).
inline TnParametro Filiais(QString *membro)
{
    TnParametro p = Nparametros::Filiais(membro);
    p.Caption = QStringLiteral("Filial");
    p.Dica = QStringLiteral("Informe as filiais para filtrar o movimento");
    return p;
}

// The first day (final = false) or the last day of the movement posted,
// required; `invalido` is the message for a date that is not one.
inline TnParametro DataMovimento(QDate *membro, bool final, const QString &invalido = QString())
{
    TnParametro p = Nparametros::Data(membro,
                                      {.Alias = final ? QStringLiteral("pDataFinal") : QStringLiteral("pDataInicial"),
                                       .Caption = final ? QStringLiteral("Data Final") : QStringLiteral("Data Inicial")});
    p.Dica = QStringLiteral("Informe a data %1 para filtro do movimento")
                 .arg(final ? QLatin1String("final") : QLatin1String("inicial"));
    p.Dicionario = QStringLiteral("DICDATA");
    p.Invalido = invalido;
    return p;
}

// The file the entries are written to, required.
inline TnParametro Arquivo(QString *membro)
{
    TnParametro p = Nparametros::Arquivo(membro, {.Alias = QStringLiteral("pArquivo")});
    p.Requerido = true;
    p.Dica = QStringLiteral("Informe o nome do arquivo onde será gerado os lançamentos");
    p.Dicionario = QStringLiteral("DICARQUIVOSALVAR");
    return p;
}

} // namespace VexaParametrosContabilizacao
