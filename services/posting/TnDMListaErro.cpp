/*
 * Keeps the failures of a posting generator in an in-memory dataset and builds the modal request
 * that shows it. RegistrarErro appends one row per failure and fills the two computed columns
 * through the virtual nClientDataSetCalcFields before posting, so a derived model's values are
 * stored in the row itself. Limpar and Quantidade touch the dataset only when it is active, and
 * Pedido rewinds the cursor before handing the dataset to the window.
 */
#include "TnDMListaErro.h"

#include "Ndialogs.h"
#include "TnClientDataSet.h"
#include "TnField.h"

TnDMListaErro::TnDMListaErro(QObject *parent) : TnDM(parent), nClientDataSet(new TnClientDataSet(this))
{
    nClientDataSet->setObjectName(QStringLiteral("nClientDataSet"));
    // DescrOrigem and NumeroItem are marked fkInternalCalc: they are filled by
    // nClientDataSetCalcFields and then kept in the row like the two stored columns.
    nClientDataSet->DefinirColunas(
        {{.Nome = QStringLiteral("ChaveOrigem"), .Tamanho = 30, .Rotulo = QStringLiteral("Chave Origem")},
         {.Nome = QStringLiteral("DescrOrigem"), .Tamanho = 30, .Rotulo = QStringLiteral("Origem"),
          .Calculo = fkInternalCalc},
         {.Nome = QStringLiteral("NumeroItem"), .Tamanho = 10, .Rotulo = QStringLiteral("Item"),
          .Calculo = fkInternalCalc},
         {.Nome = QStringLiteral("Mensagem"), .Tamanho = 300, .Rotulo = QStringLiteral("Mensagem")}});
    nClientDataSet->CreateDataSet();
    nClientDataSet->SetLogChanges(false);
}

TnDMListaErro::~TnDMListaErro() = default;

void TnDMListaErro::RegistrarErro(const QString &chaveOrigem, const QString &mensagem)
{
    nClientDataSet->Append();
    nClientDataSet->FieldByName(QStringLiteral("ChaveOrigem"))->SetAsString(chaveOrigem);
    nClientDataSet->FieldByName(QStringLiteral("Mensagem"))->SetAsString(mensagem);
    // Called between Append and Post so that the computed values land in the row being added; the
    // base version leaves them empty.
    nClientDataSetCalcFields(nClientDataSet);
    nClientDataSet->Post();
}

void TnDMListaErro::Limpar()
{
    // On an inactive dataset nothing is emptied, and Quantidade likewise gives 0 there.
    if (nClientDataSet->Active())
        nClientDataSet->EmptyDataSet();
}

int TnDMListaErro::Quantidade() const
{
    return nClientDataSet->Active() ? nClientDataSet->RecordCount() : 0;
}

void TnDMListaErro::Exibir()
{
    Ndialogs::ExibirModal(Pedido());
}

TnPedidoModal TnDMListaErro::Pedido()
{
    // Rewinds so that the window shows the list from its first row.
    nClientDataSet->First();
    TnPedidoModal pedido(QStringLiteral("Lista de Erros"), nClientDataSet);
    pedido.Confirmar = QStringLiteral("Fechar");
    pedido.Colunas = {{QStringLiteral("ChaveOrigem"), QStringLiteral("Chave Origem"), 24},
                      {QStringLiteral("DescrOrigem"), QStringLiteral("Origem"), 14},
                      {QStringLiteral("NumeroItem"), QStringLiteral("Item"), 10},
                      {QStringLiteral("Mensagem"), QStringLiteral("Mensagem"), 70}};
    pedido.Largura = 900;
    pedido.Altura = 320;
    return pedido;
}

void TnDMListaErro::nClientDataSetCalcFields(TnClientDataSet *) {}
