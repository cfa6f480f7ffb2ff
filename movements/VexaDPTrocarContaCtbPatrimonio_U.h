#pragma once
// Chart-of-accounts remap: lists the accounts of one group of a company's
// chart, proposes for each account that holds items an analytic account of the
// same description outside the group, and on saving moves every item, item
// charge, allocation, charge and accounting-table row of each replaced account
// to its new one in one transaction, deleting the old accounts. Then it offers
// to delete the whole group, which it refuses while an account of the group is
// still in use. Interactive: under the job executor it checks its panel and
// refuses.

#include "TnDMPowerParamTab.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TnClientDataSet;

namespace VexaTrocaConta
{

// The first level of a classification: "1" takes "1" and "1.2.3.01", never "10".
bool PertenceAoGrupo(const QString &classificacao, const QString &grupo);
// Descriptions compared without regard to case, accented letters included.
QString DescricaoComparavel(const QString &descricao);

// The statements of the remap of one account, in the order they run: the item
// tables, the item charges, the legacy posting table, the charges, the
// allocations, the accounting tables (templates' posting account, then the
// table's key account, which its templates follow, then the posted rows) and
// last the old account's row of the chart. Each binds :E (company), :N (new
// account) and :A (old account); the delete binds :E and :A.
const QStringList &Comandos();
// The tables whose account columns hold an account in use (a group account
// found in one of them is not deleted): "TABLE.COLUMN".
const QStringList &ColunasEmUso();

} // namespace VexaTrocaConta

class TVexaDPTrocarContaCtbPatrimonio : public TnDMPowerParamTab
{
    Q_OBJECT
public:
    explicit TVexaDPTrocarContaCtbPatrimonio(QObject *parent = nullptr);
    ~TVexaDPTrocarContaCtbPatrimonio() override;

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pGrupo = 0;
    };

    // Row kinds of the grid (TIPOCONTA of the chart, 3 for an account with items).
    enum { TipoSintetica = 1, TipoAnalitica = 2, TipoComItens = 3 };

    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;
    void actGravarExecute(TnAction *sender) override;
    void actCancelarExecute(TnAction *sender) override;

    // The font colour of the current row: green for an account with items and
    // a new account, the grid's own for the others.
    static TnEstiloLinha EstiloConta(TnClientDataSet *ds);

    // The new account proposed for a description, 0 for none.
    qint64 PegarNovaConta(const QString &descricao);

private:
    void CarregarPlanoEspec();
    void ExcluirGrupo();
    QString Grupo() const { return QString::number(FParams.pGrupo); }
    void nClientDataSetBeforeInsert(TnClientDataSet *ds);
    void nClientDataSetBeforeDelete(TnClientDataSet *ds);
    void nClientDataSetBeforePost(TnClientDataSet *ds);
    void nClientDataSetAfterPost(TnClientDataSet *ds);

    TParams FParams;
    int FCodigoEmpresa = 0;
    // Folded description -> the lowest analytic account outside the group.
    QHash<QString, qint64> FPropostas;
};
