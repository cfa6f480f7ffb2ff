/*
 * Fixes nImageFundo at 700 by 467 and gives the splash its list of the suite's modules.
 */
#include "VexaSSplash_U.h"

#include <QLabel>

TVexaSSplash::TVexaSSplash(QWidget *pai) : TnFrmSplashOstrane(pai)
{
    nImageFundo->setFixedSize(700, 467);
}

TVexaSSplash::~TVexaSSplash() = default;

QStringList TVexaSSplash::GetListaSplashItens()
{
    // Splitting on ';' yields nine names, in the order written.
    return QStringLiteral("Contabilidade;Escrita Fiscal;Folha de Pagamento;Gestão de Empresas;Lalur;"
                          "Agenda Tributária;Ponto Eletrônico;Importação de Dados;Atualizador")
        .split(QLatin1Char(';'));
}
