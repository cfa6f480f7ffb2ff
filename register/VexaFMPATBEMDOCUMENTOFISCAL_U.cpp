// The desktop's part of the asset's fiscal documents: the document's number,
// species, series, subseries, date and value in one row of six columns under
// the issuer, and the document's additional values on a page below, under
// their group title.

#include "NextensaoForm.h"
#include "TnControleColuna.h"
#include "TnFormModelo.h"
#include "VexaDMDOCUMENTOVALORADICIONAL_U.h"
#include "VexaDMPATBEMDOCUMENTOFISCAL_U.h"

// Outside imports and the web modes.
VEXA_EXTENSAO_FORM(TVexaDMPATBEMDOCUMENTOFISCAL, [](TVexaDMPATBEMDOCUMENTOFISCAL &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (dm.Importacao() || TVexaDMPATBEMDOCUMENTOFISCAL::ModoWeb() || !f || !TnControleColuna::Controles(f).isEmpty())
        return;
    struct TColuna {
        const char *Titulo, *Campo;
        bool Negrito;
    };
    const TColuna colunas[] = {{"Número", "NUMERONF", true},   {"Espécie", "ESPECIENF", true},
                               {"Série", "SERIENF", false},    {"Subsérie", "SUBSERIENF", false},
                               {"Data Doc", "DATALCTO", true}, {"Valor Contábil", "VALORCONTABIL", true}};
    auto *controle = new TnControleColuna(1, 6, f);
    controle->SetTituloLinha(0, QStringLiteral("Documento Fiscal"));
    for (int i = 0; i < 6; ++i) {
        controle->SetTituloColuna(i, QString::fromUtf8(colunas[i].Titulo), colunas[i].Negrito);
        controle->SetCampo(0, i, QLatin1String(colunas[i].Campo));
    }
    controle->SetEspacoColunas(5);
    controle->SetCampoAbaixo(QStringLiteral("CODIGOPESSOA"));
    f->CriarDetalheEmPage(QStringLiteral("TVexaDMDOCUMENTOVALORADICIONAL"), QStringLiteral("Valores Adicionais"));
});

VEXA_EXTENSAO_FORM(TVexaDMDOCUMENTOVALORADICIONAL, [](TVexaDMDOCUMENTOVALORADICIONAL &, QObject *form) {
    if (auto *f = qobject_cast<TnFormModelo *>(form); f && f->Grupos().empty())
        f->AddGrupo(QStringLiteral("grpValores"), QStringLiteral("Detalhamento de Valores do Documento"));
});
