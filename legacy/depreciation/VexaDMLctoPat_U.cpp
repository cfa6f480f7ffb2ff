/*
 * Module variants for item postings. The journal and managerial posting modules each add their
 * base actions, then an internal Processos action through which the framework creates them by
 * name. The journal module also names the managerial one as its managerial register. The error
 * list adds such an action too, and on each calculated row it reads the origin key to fill in the
 * origin description and the item number.
 */
#include "VexaDMLctoPat_U.h"

#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnField.h"

#include <QHash>

VEXA_REGISTRAR_CLASSE(TVexaDMLctoPatCtb);
VEXA_REGISTRAR_CLASSE(TVexaDMLctoPatGer);
VEXA_REGISTRAR_CLASSE(TVexaDMListaErro);

namespace {

// The internal action by which the framework creates the class by name.
void AcaoInterna(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                 const TnConjuntoModulos &modulos, const char *caption)
{
    // Each class gets one internal action, with order 0 and with Menu and Direito both false.
    Nmenu::AdicionarAcoes(lista, classe, onExecute, modulos,
                          {{.Categoria = QStringLiteral("Processos"),
                            .Caption = QString::fromUtf8(caption),
                            .Ordem = 0,
                            .Menu = false,
                            .Direito = false}});
}

} // namespace

void TVexaDMLctoPatCtb::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                         const TnConjuntoModulos &modulos) const
{
    TnDMLctoCtb::GerarPrincAction(lista, onExecute, modulos);
    AcaoInterna(lista, this, onExecute, modulos, "Lançamentos Contábeis");
}

// The managerial module is named by its registered class name, so this text must match the
// registration at the top of the file.
QString TVexaDMLctoPatCtb::GetCadastroGerencial() const
{
    return QStringLiteral("TVexaDMLctoPatGer");
}

void TVexaDMLctoPatGer::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                         const TnConjuntoModulos &modulos) const
{
    TnDMLctoGer::GerarPrincAction(lista, onExecute, modulos);
    AcaoInterna(lista, this, onExecute, modulos, "Lançamentos Gerenciais");
}

void TVexaDMListaErro::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                        const TnConjuntoModulos &modulos) const
{
    AcaoInterna(lista, this, onExecute, modulos, "Lista de Erros");
}

void TVexaDMListaErro::nClientDataSetCalcFields(TnClientDataSet *dataSet)
{
    TnDMListaErro::nClientDataSetCalcFields(dataSet);
    const QString chave = dataSet->FieldByName(QStringLiteral("ChaveOrigem"))->AsString();
    // A key shorter than 12 characters leaves the row as the base filled it, with no origin
    // description and no item number.
    if (chave.size() < 12)
        return;
    static const QHash<QChar, QString> descricoes{{u'E', QStringLiteral("Encargo")},
                                                 {u'B', QStringLiteral("Baixa Encargo")},
                                                 {u'P', QStringLiteral("Perda")},
                                                 {u'V', QStringLiteral("Venda")},
                                                 {u'T', QStringLiteral("Transferência")}};
    // The origin letter sits at index 11, and a letter that is not in the table also leaves the
    // row untouched. For a key of "PAT", 8 characters, 'V' and "0000000042", the row gets "Venda"
    // and item "42".
    const auto descricao = descricoes.constFind(chave.at(11));
    if (descricao == descricoes.cend())
        return;
    dataSet->FieldByName(QStringLiteral("DescrOrigem"))->SetAsString(descricao.value());
    // The ten characters after the letter are read as a number, which drops leading zeros. Text
    // that is not a number gives "0".
    dataSet->FieldByName(QStringLiteral("NumeroItem"))->SetAsString(QString::number(chave.mid(12, 10).toLongLong()));
}
