/*
 * Holds the steps that every posting generator shares, around line modules it looks up by class
 * name. A derived class fills the journal and managerial modules through InserirLcto and
 * InserirLctoGer. The checks read the journal lines held and cache each account and history lookup
 * for the life of the generator. AgruparLcto merges lines and rewrites both modules. GravarLctoDB
 * turns both modules into one entry group with ParaGrupo and hands it to the journal writer; under
 * deferred storage it accumulates the group across movements instead, and GravarPendentes must
 * then run before the commit.
 */
#include "TnDPContabiliza.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaDMControleContabil.h"
#include "TVexaRespositorioContabilizacao.h"
#include "TnDMControleEstab.h"
#include "TnDMListaErro.h"
#include "VexaLancamento.h"

#include <QHashFunctions>
#include <utility>

namespace {

// Throws EnErro whenever no object of type T comes back for the class name, so callers never
// receive null.
template <class T> T *InstanciaGlobal(const QString &classe)
{
    auto *dm = qobject_cast<T *>(Nutilform::CriarDM(classe));
    if (!dm)
        throw EnErro(QStringLiteral("Classe não registrada: ") + classe);
    return dm;
}

// What lines of the journal must share to be posted as one: company, branch,
// day, accounts, history and its complement, origin and its letter, transaction.
struct TChaveGrupo {
    int Empresa, Estab;
    qint64 Dia, Debito, Credito;
    int Historico;
    QString Complemento, Origem;
    int Letra;   // the origin key's letter; -1 when the key has none
    qint64 Transacao;
    bool Manual;

    // Each field taken here is compared in operator== and mixed in qHash; a field added to one of
    // the three must go into all of them, or equal keys could land in different buckets.
    explicit TChaveGrupo(const TnRecLctoCtb &l)
        : Empresa(l.CodigoEmpresa), Estab(l.CodigoEstab), Dia(l.DataLcto.toJulianDay()), Debito(l.ContaCtbDeb),
          Credito(l.ContaCtbCred), Historico(l.CodigoHistCtb), Complemento(l.ComplHist), Origem(l.CodigoOrigem),
          Letra(l.ChaveOrigem.size() > 11 ? l.ChaveOrigem.at(11).unicode() : -1), Transacao(l.Transacao),
          Manual(l.TransacaoManual)
    {
    }
    bool operator==(const TChaveGrupo &o) const
    {
        return Empresa == o.Empresa && Estab == o.Estab && Dia == o.Dia && Debito == o.Debito &&
               Credito == o.Credito && Historico == o.Historico && Letra == o.Letra && Transacao == o.Transacao &&
               Manual == o.Manual && Complemento == o.Complemento && Origem == o.Origem;
    }
};

// Mixes exactly the fields that operator== compares, so equal keys always hash alike.
size_t qHash(const TChaveGrupo &k, size_t semente = 0)
{
    return qHashMulti(semente, k.Empresa, k.Estab, k.Dia, k.Debito, k.Credito, k.Historico, k.Complemento, k.Origem,
                      k.Letra, k.Transacao, k.Manual);
}

} // namespace

TnDPContabiliza::TnDPContabiliza(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(std::move(declaracao), parent)
{
}

TnDPContabiliza::~TnDPContabiliza() = default;

TnDMControleEstab &TnDPContabiliza::GetControleEstab()
{
    return ControleEstab();
}

TVexaDMControleContabil &TnDPContabiliza::GetDMControleContabil()
{
    return ControleContabil();
}

TnDMLctoCtb *TnDPContabiliza::GetDMLcto() const
{
    // The global instance is looked up once while it lives.
    if (!FDMLcto)
        FDMLcto = InstanciaGlobal<TnDMLctoCtb>(GetClassDMCtb());
    return FDMLcto;
}

TnDMLctoGer *TnDPContabiliza::GetDMLctoGer() const
{
    if (!FDMLctoGer)
        FDMLctoGer = InstanciaGlobal<TnDMLctoGer>(GetClassDMGer());
    return FDMLctoGer;
}

TnDMListaErro *TnDPContabiliza::GetDMErro() const
{
    // Unlike the two line modules, the error list is looked up again on every call.
    return InstanciaGlobal<TnDMListaErro>(GetClassDMErro());
}

void TnDPContabiliza::LimparLcto()
{
    GetDMLcto()->Limpar();
    GetDMLctoGer()->Limpar();
}

void TnDPContabiliza::GerarLcto() {}

// The second argument is not used; the line goes to the module as given.
const TnRecLctoCtb &TnDPContabiliza::InserirLcto(const TnRecLctoCtb &lcto, bool)
{
    return GetDMLcto()->Inserir(lcto);
}

void TnDPContabiliza::InserirLctoGer(const TnRecLctoGer &lctoGer)
{
    GetDMLctoGer()->Inserir(lctoGer);
}

int TnDPContabiliza::GetSeq() const
{
    return GetDMLcto()->ProximaSeq(GetChaveOrigem());
}

bool TnDPContabiliza::ChecarDiferencaLcto() const
{
    // A line with both accounts set counts on both sides and cannot unbalance; a debit-only line
    // of 100 needs credit-only lines that sum to 100.
    Nutil::Currency debitos, creditos;
    for (const TnRecLctoCtb &l : GetDMLcto()->Linhas()) {
        if (l.ContaCtbDeb != 0)
            debitos += l.Valor;
        if (l.ContaCtbCred != 0)
            creditos += l.Valor;
    }
    return debitos == creditos;
}

bool TnDPContabiliza::ChecarContasContabeis()
{
    for (const TnRecLctoCtb &l : GetDMLcto()->Linhas())
        for (const qint64 conta : {l.ContaCtbDeb, l.ContaCtbCred}) {
            // An account of 0 marks an empty side and is not looked up.
            if (conta == 0)
                continue;
            // The key joins company and account, e.g. company 1 and account 1101 give "1/1101", so
            // the same account number is cached apart for each company.
            const QString chave = QString::number(l.CodigoEmpresa) + QLatin1Char('/') + QString::number(conta);
            auto it = FContasValidas.find(chave);
            // Each key is queried once per generator; the answer, whether or not a row was found,
            // is kept for later movements of the run.
            if (it == FContasValidas.end())
                it = FContasValidas.insert(
                    chave, !Nutildb::ConsultarSQL(QStringLiteral("select 1 from PLANOESPEC where CODIGOEMPRESA = :E "
                                                                 "and CONTACTB = :C and TIPOCONTA = 2"),
                                                  {l.CodigoEmpresa, conta})
                                .Linhas.isEmpty());
            // Stops at the first failing account; later lines are not examined.
            if (!it.value())
                return false;
        }
    return true;
}

bool TnDPContabiliza::ChecarHistoricoCtb()
{
    for (const TnRecLctoCtb &l : GetDMLcto()->Linhas()) {
        // Lines without a history code are not checked.
        if (l.CodigoHistCtb == 0)
            continue;
        auto it = FHistoricosValidos.find(l.CodigoHistCtb);
        if (it == FHistoricosValidos.end())
            it = FHistoricosValidos.insert(
                l.CodigoHistCtb,
                !Nutildb::ConsultarSQL(QStringLiteral("select 1 from HISTORICOCTB where CODIGOHISTCTB = :H"),
                                       {l.CodigoHistCtb})
                     .Linhas.isEmpty());
        if (!it.value())
            return false;
    }
    return true;
}

void TnDPContabiliza::AgruparLcto()
{
    TnDMLctoCtb &ctb = *GetDMLcto();
    // With zero or one line there is nothing to merge, and both modules stay as they are.
    if (ctb.Linhas().size() < 2)
        return;
    TnDMLctoGer &ger = *GetDMLctoGer();
    // Taken before either module is rewritten, keyed by the Vinculo of each journal line.
    const QHash<QString, QList<TnRecLctoGer>> rateios = ger.PorLancamento();
    QList<TnRecLctoCtb> linhas;
    QList<QList<TnRecLctoGer>> rateiosDe;
    QHash<TChaveGrupo, int> grupos;
    for (const TnRecLctoCtb &l : std::as_const(ctb.Linhas())) {
        const TChaveGrupo chave(l);
        const QList<TnRecLctoGer> meus = rateios.value(TnDMLctoGer::Vinculo(l.CodigoEmpresa, l.ChaveOrigem, l.Seq));
        auto it = grupos.find(chave);
        if (it == grupos.end()) {
            // The first line of a key is kept with its own origin key and sequence; later lines of
            // that key only add their value, e.g. A/1 of 100 and B/1 of 50 become A/1 of 150.
            grupos.insert(chave, int(linhas.size()));
            linhas << l;
            rateiosDe << meus;
            continue;
        }
        TnRecLctoCtb &alvo = linhas[it.value()];
        alvo.Valor += l.Valor;
        QList<TnRecLctoGer> &destino = rateiosDe[it.value()];
        // Each managerial line of a merged line adds to the kept line's entry of the same cost
        // centre and nature; a kept centre 10 debit of 60 plus a merged centre 10 debit of 40 and
        // centre 20 debit of 10 give 10 → 100 and 20 → 10.
        for (TnRecLctoGer g : meus) {
            bool somado = false;
            for (TnRecLctoGer &d : destino)
                if (d.CodigoCentroCusto == g.CodigoCentroCusto && d.Natureza == g.Natureza) {
                    d.Valor += g.Valor;
                    somado = true;
                    break;
                }
            if (!somado) {
                // A new managerial line moves under the kept line's key and sequence so that
                // Vinculo still finds it; g is a copy, so the source map is untouched.
                g.ChaveOrigem = alvo.ChaveOrigem;
                g.Seq = alvo.Seq;
                destino << g;
            }
        }
    }
    // Managerial lines go back in group order; those that match no journal line are not put back.
    ger.Limpar();
    for (const QList<TnRecLctoGer> &lista : std::as_const(rateiosDe))
        for (const TnRecLctoGer &g : lista)
            ger.Inserir(g);
    // Substituir keeps each line as it is, transaction flag included.
    ctb.Substituir(std::move(linhas));
}

void TnDPContabiliza::ParaGrupo(const QList<TnRecLctoCtb> &linhas, const QList<TnRecLctoGer> &linhasGer,
                                TGrupoLancamento &grupo)
{
    QHash<QString, QList<TnRecLctoGer>> rateios;
    // Grouped by Vinculo first so that each entry finds its managerial lines in one lookup.
    for (const TnRecLctoGer &g : linhasGer)
        rateios[TnDMLctoGer::Vinculo(g.CodigoEmpresa, g.ChaveOrigem, g.Seq)] << g;
    for (const TnRecLctoCtb &l : linhas) {
        TVexaLancamento &e = grupo.Add();
        e.CodigoEmpresa = l.CodigoEmpresa;
        e.CodigoEstab = l.CodigoEstab;
        e.DataLcto = l.DataLcto;
        // Account codes, and below the cost centres, go into the entry as double.
        e.ContaCtbDeb = double(l.ContaCtbDeb);
        e.ContaCtbCred = double(l.ContaCtbCred);
        e.CodigoHistCtb = l.CodigoHistCtb;
        e.ComplHist = l.ComplHist;
        e.Valor = l.Valor.ToDouble();
        e.TipoLancamento = QStringLiteral("LN");
        e.ChaveOrigem = l.ChaveOrigem;
        // The letter is position 11 of the key, as in TChaveGrupo; shorter keys give a null QChar.
        e.LetraOrigem = l.ChaveOrigem.size() > 11 ? l.ChaveOrigem.at(11) : QChar();
        e.CodigoOrigem = l.CodigoOrigem;
        // Only lines that carry their own number pass it on; the others are numbered by the
        // writer.
        if (l.TransacaoManual)
            e.Transacao = l.Transacao;
        e.SeqOrigem = l.Seq;
        for (const TnRecLctoGer &g : rateios.value(TnDMLctoGer::Vinculo(l.CodigoEmpresa, l.ChaveOrigem, l.Seq)))
            e.Rateios << TVexaRateioLancamento{double(g.CodigoCentroCusto), g.Natureza, g.Valor.ToDouble()};
    }
}

int TnDPContabiliza::GravarLctoDB()
{
    if (FGravacaoAdiada) {
        if (!FPendentes)
            FPendentes = std::make_unique<TGrupoLancamento>();
        // Each movement's lines are converted at once, because the modules are emptied for the
        // next movement.
        ParaGrupo(GetDMLcto()->Linhas(), GetDMLctoGer()->Linhas(), *FPendentes);
        // Memory stays bounded on long runs.
        constexpr int LinhasPorGravacao = 20000;
        // The count is checked after adding, so a write may hold more than 20000 entries by up to
        // one movement's lines; below that the call gives 0.
        return FPendentes->Count() >= LinhasPorGravacao ? GravarPendentes() : 0;
    }
    TGrupoLancamento grupo;
    ParaGrupo(GetDMLcto()->Linhas(), GetDMLctoGer()->Linhas(), grupo);
    // In immediate mode each call builds a fresh group from the modules and writes it.
    return TVexaRespositorioContabilizacao::GravarGrupoLancamentos(grupo);
}

int TnDPContabiliza::GravarPendentes()
{
    if (!FPendentes)
        return 0;
    // Moving the group out leaves FPendentes empty, so a second call gives 0 and the next deferred
    // call starts a new group.
    const std::unique_ptr<TGrupoLancamento> grupo = std::move(FPendentes);
    return TVexaRespositorioContabilizacao::GravarGrupoLancamentos(*grupo);
}

void TnDPContabiliza::RegistrarErro(const QString &chaveOrigem, const QString &mensagem)
{
    // Goes to the shared error list, where the errors of every movement pile up until it is
    // emptied.
    GetDMErro()->RegistrarErro(chaveOrigem, mensagem);
}
