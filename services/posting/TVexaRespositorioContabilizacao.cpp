/*
 * Writes a group of entries under one TnTransacao. It reserves all keys in one sequence call and
 * gives each company, branch, month and origin letter one transaction number. It then bulk-inserts
 * the entries, their cost-centre lines and their asset links, and commits at the end. Zero account
 * and history codes, and a zero origin sequence, are stored as null.
 */
#include "TVexaRespositorioContabilizacao.h"

#include "Lanzasfuncoes_u.h"
#include "TnBulkInsert.h"
#include "TnTransacao.h"
#include "VexaComplementoHistorico.h"
#include "VexaLancamento.h"

#include <QHash>
#include <array>

namespace {

// Zero becomes a null typed as qint64, so an entry without a debit account, credit account or
// history stores null rather than 0.
QVariant RepositorioCtbCodigoOuNulo(double codigo)
{
    return codigo == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(qint64(codigo));
}

} // namespace

QString TVexaRespositorioContabilizacao::CodigoOrigem()
{
    return QStringLiteral("PT");
}

int TVexaRespositorioContabilizacao::GravarGrupoLancamentos(const TGrupoLancamento &grupo)
{
    // An empty group returns before a transaction is opened or a key is reserved.
    if (grupo.Vazio())
        return 0;
    TnTransacao transacao;
    // One key per entry, in one call: chaves[i] belongs to grupo[i] in both loops below.
    const std::vector<qint64> chaves = Nutildb::ReservarSequence(QStringLiteral("GEN_CHAVELCTOCTB"), grupo.Count());

    // One transaction number per company, branch, month and origin letter.
    QHash<int, qint64> proximaTransacao;
    QHash<QString, qint64> transacoes;
    auto transacaoDe = [&](const TVexaLancamento &l) {
        const QString chave = QStringLiteral("%1|%2|%3|%4")
                                  .arg(l.CodigoEmpresa)
                                  .arg(l.CodigoEstab)
                                  .arg(l.DataLcto.toString(QStringLiteral("yyyyMM")))
                                  .arg(l.LetraOrigem);
        auto it = transacoes.find(chave);
        if (it != transacoes.end())
            return it.value();
        // The company's next number is read once, on its first key; later keys take it and count
        // up locally. If PegarProximaTransacao gives 57, the first month or branch gets 57 and the
        // next one gets 58, with no further read.
        auto prox = proximaTransacao.find(l.CodigoEmpresa);
        if (prox == proximaTransacao.end())
            prox = proximaTransacao.insert(l.CodigoEmpresa, Lanzasfuncoes_u::PegarProximaTransacao(l.CodigoEmpresa));
        const qint64 numero = prox.value()++;
        transacoes.insert(chave, numero);
        return numero;
    };

    TnBulkInsert lctos(QStringLiteral("LCTOCTB"),
                       {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CHAVELCTOCTB"), QStringLiteral("CODIGOESTAB"),
                        QStringLiteral("DATALCTOCTB"), QStringLiteral("TRANSCTB"), QStringLiteral("TIPOLANCAMENTO"),
                        QStringLiteral("CONTACTBDEB"), QStringLiteral("CONTACTBCRED"), QStringLiteral("CODIGOHISTCTB"),
                        QStringLiteral("COMPLHIST"), QStringLiteral("VALORLCTOCTB"), QStringLiteral("SITUACAOLCTO"),
                        QStringLiteral("CODIGOORIGEM"), QStringLiteral("CHAVEORIGEM"), QStringLiteral("SEQORIGEM")});
    const QString origem = CodigoOrigem();
    // Only the entry's key replaces its placeholder; the others stay as they are.
    std::array<QString, NcomplementoHistorico::QuantidadeVarComplemento> valores;
    for (int v = 0; v < NcomplementoHistorico::QuantidadeVarComplemento; ++v)
        valores[size_t(v)] = NcomplementoHistorico::Marcador(NcomplementoHistorico::TVarComplemento(v));
    for (int i = 0; i < grupo.Count(); ++i) {
        const TVexaLancamento &l = grupo[i];
        QString complemento = l.ComplHist;
        // Only an entry that kept a complement model gets its key rendered; any other entry's
        // complement is stored as it came.
        if (!l.ComplHistModelo.isEmpty()) {
            valores[NcomplementoHistorico::vcChaveLancamento] = QString::number(chaves[size_t(i)]);
            complemento = NcomplementoHistorico::Substituir(l.ComplHistModelo, valores);
        }
        // The values follow the column list: an empty type is stored as "LN", the complement is
        // cut to 300 characters, SITUACAOLCTO is 1, and an empty origin code becomes "PT".
        lctos.Adicionar({l.CodigoEmpresa, chaves[size_t(i)], l.CodigoEstab, l.DataLcto,
                         l.Transacao ? *l.Transacao : transacaoDe(l),
                         l.TipoLancamento.isEmpty() ? QStringLiteral("LN") : l.TipoLancamento,
                         RepositorioCtbCodigoOuNulo(l.ContaCtbDeb), RepositorioCtbCodigoOuNulo(l.ContaCtbCred),
                         RepositorioCtbCodigoOuNulo(l.CodigoHistCtb), complemento.left(300), l.Valor, 1,
                         l.CodigoOrigem.isEmpty() ? origem : l.CodigoOrigem, l.ChaveOrigem,
                         l.SeqOrigem == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(l.SeqOrigem)});
    }
    // The entries are flushed before the cost-centre lines and links that carry their keys.
    lctos.Finalizar();

    TnBulkInsert rateios(QStringLiteral("LCTOGER"),
                         {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CHAVELCTOCTB"), QStringLiteral("SEQLCTOGER"),
                          QStringLiteral("CODIGOCENTROCUSTO"), QStringLiteral("NATURLCTOCTB"),
                          QStringLiteral("VALORLCTOGER"), QStringLiteral("SITUACAOLCTO")});
    TnBulkInsert vinculos(QStringLiteral("PATTABELACTBLCTOCTB"),
                          {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CONTACTB"), QStringLiteral("SEQ"),
                           QStringLiteral("CHAVELCTOCTB"), QStringLiteral("PERIODO"), QStringLiteral("CODIGOBEM"),
                           QStringLiteral("VALOR")});
    for (int i = 0; i < grupo.Count(); ++i) {
        const TVexaLancamento &l = grupo[i];
        // SEQLCTOGER restarts at 1 for each entry.
        int seq = 0;
        for (const TVexaRateioLancamento &r : l.Rateios)
            rateios.Adicionar({l.CodigoEmpresa, chaves[size_t(i)], ++seq, qint64(r.CentroCusto), r.Natureza, r.Valor, 1});
        // Without its own period, an entry dated 2026-02-20 is linked to period 2026-02-01.
        const QDate periodo = l.Periodo.isValid() ? l.Periodo : QDate(l.DataLcto.year(), l.DataLcto.month(), 1);
        for (const TVexaBemLancamento &b : l.Bens)
            vinculos.Adicionar({l.CodigoEmpresa, b.ContaCtb, b.Seq, chaves[size_t(i)], periodo, b.CodigoBem, b.Valor});
    }
    rateios.Finalizar();
    vinculos.Finalizar();
    // The commit comes only after all three inserts are finished.
    transacao.Commit();
    return grupo.Count();
}
