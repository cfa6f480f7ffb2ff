#include "VexaDCDicionario.h"

#include "TnClientDataSet.h"

namespace
{

TnDeclaracaoTabela DeclaracaoDicionario(const QString &caption, const QString &captionAcao,
                                        const QList<TVexaDCDicionario::TColuna> &colunas)
{
    TnDeclaracaoTabela d{.Caption = caption,
                         .TipoObjeto = 2,
                         .TipoForm = ntfConGrid,
                         .Chave = QStringLiteral("DICIONARIO"),
                         .PodeAlterarChave = false,
                         .Acoes = {{.Categoria = QStringLiteral("Consultas"),
                                    .Caption = captionAcao,
                                    .Modulos = {1, 2, 4, 6, 7, 12},
                                    .Menu = false,
                                    .Direito = false}}};
    for (const TVexaDCDicionario::TColuna &c : colunas)
        d.Campos << TnCampoTabela{
            .Campo = c.Nome, .Rotulo = c.Rotulo, .Dica = QStringLiteral("Descrição"), .Requerido = true};
    return d;
}

} // namespace

TVexaDCDicionario::TVexaDCDicionario(const QString &caption, const QString &captionAcao, const QList<TColuna> &colunas,
                                     QObject *parent)
    : TnDMTabela(DeclaracaoDicionario(caption, captionAcao, colunas), parent), FColunas(colunas)
{
}

void TVexaDCDicionario::Refresh()
{
    ProcessarLista();
}

void TVexaDCDicionario::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    FIgnorarPrepararSQL = true;
    FAutoInsert = false;
    OnLine = false;
    nClientDataSet()->SetLogChanges(false);
    for (const TColuna &c : std::as_const(FColunas))
        nClientDataSet()->AddField(c.Nome, ftString, c.Tamanho);
}

void TVexaDCDicionario::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterOpen(ds);
    ProcessarLista();
}
