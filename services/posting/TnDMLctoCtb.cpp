/*
 * Keeps the accounting entry lines in memory, together with the highest sequence seen for each
 * origin key, so that ProximaSeq gives the next free one. Inserir and Substituir keep that map in
 * step with the lines, and Limpar empties both. TnDMLctoGer groups cost-centre lines by a
 * "company|key|seq" text.
 */
#include "TnDMLctoCtb.h"

#include "TnDMControleEstab.h"

TnDMLctoCtb::TnDMLctoCtb(QObject *parent) : TnDM(parent) {}

const TnRecLctoCtb &TnDMLctoCtb::Inserir(TnRecLctoCtb linha)
{
    linha.TransacaoManual = FCtrlTransacaoManual;
    // An unknown key counts as 0. After seq 5, ProximaSeq gives 6, and a later lower seq never
    // lowers it.
    FSeqs[linha.ChaveOrigem] = qMax(FSeqs.value(linha.ChaveOrigem), linha.Seq);
    FLinhas.append(std::move(linha));
    // The reference is valid only until FLinhas changes again.
    return FLinhas.last();
}

void TnDMLctoCtb::Limpar()
{
    FLinhas.clear();
    FSeqs.clear();
}

void TnDMLctoCtb::Substituir(QList<TnRecLctoCtb> linhas)
{
    Limpar();
    FLinhas = std::move(linhas);
    for (const TnRecLctoCtb &l : std::as_const(FLinhas))
        FSeqs[l.ChaveOrigem] = qMax(FSeqs.value(l.ChaveOrigem), l.Seq);
}

int TnDMLctoCtb::ProximaSeq(const QString &chaveOrigem) const
{
    return FSeqs.value(chaveOrigem) + 1;
}

TnDMControleEstab &TnDMLctoCtb::GetControleEstabProp()
{
    return ControleEstab();
}

bool TnDMLctoCtb::ContaExigeRateioGerencial(int codigoEmpresa, qint64 contaCtb)
{
    // Account 0 gives false without asking the branch control.
    return contaCtb != 0 && GetControleEstabProp().ContaExigeRateioGerencial(codigoEmpresa, contaCtb);
}

QString TnDMLctoCtb::GetCadastroGerencial() const
{
    return QStringLiteral("TnDMLctoGer");
}

TnDMLctoGer::TnDMLctoGer(QObject *parent) : TnDM(parent) {}

QString TnDMLctoGer::Vinculo(int codigoEmpresa, const QString &chaveOrigem, int seq)
{
    // For example, company 3, key K and seq 2 give "3|K|2".
    return QString::number(codigoEmpresa) + QLatin1Char('|') + chaveOrigem + QLatin1Char('|') + QString::number(seq);
}

QHash<QString, QList<TnRecLctoGer>> TnDMLctoGer::PorLancamento() const
{
    QHash<QString, QList<TnRecLctoGer>> linhas;
    for (const TnRecLctoGer &g : FLinhas)
        linhas[Vinculo(g.CodigoEmpresa, g.ChaveOrigem, g.Seq)] << g;
    return linhas;
}
