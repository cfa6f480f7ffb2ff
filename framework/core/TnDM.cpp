/*
 * Tracks every live module in one process-wide list tagged with its session number, and drives the
 * create and release steps, each of which runs at most once per instance. A thread's session
 * number comes from a shared atomic counter on that thread's first call. Component lookup searches
 * all descendants by object name, ignoring case.
 */
#include "TnDM.h"

#include "EnErro.h"

#include <QList>

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// Every module alive with its session: each thread adds and removes its own, and
// reads only its own. Never freed: modules may outlive other statics at exit.
struct TAbertas {
    std::mutex Trava;
    QList<std::pair<TnDM *, quint64>> Lista;
};

TAbertas &Abertas()
{
    static auto *abertas = new TAbertas;
    return *abertas;
}

std::atomic<quint64> GSessoes{0};

} // namespace

quint64 TnDM::SessaoAtual()
{
    // Initialised only on the thread's first call: the first thread to ask gets 1, the next gets
    // 2.
    thread_local const quint64 sessao = ++GSessoes;
    return sessao;
}

TnDM::TnDM(QObject *parent) : QObject(parent), FSessao(SessaoAtual())
{
    TAbertas &a = Abertas();
    std::lock_guard trava(a.Trava);
    a.Lista.append({this, FSessao});
}

TnDM::~TnDM()
{
    TAbertas &a = Abertas();
    std::lock_guard trava(a.Trava);
    // The session is const, so this pair matches the one appended in the constructor.
    a.Lista.removeOne(std::pair<TnDM *, quint64>(this, FSessao));
}

QString TnDM::NomeClasse() const
{
    return FNomeClasse.isEmpty() ? QString::fromLatin1(metaObject()->className()) : FNomeClasse;
}

void TnDM::DefinirIdentidade(const QString &nomeClasse, const QString &acao, const QString &chave)
{
    FNomeClasse = nomeClasse;
    FAcao = acao;
    FChave = chave;
    if (FNomeInstancia.isEmpty()) {
        // A leading T of either case is dropped, so TVexaDMPatBem gives VexaDMPatBem. An instance
        // name that is already set is kept.
        FNomeInstancia = nomeClasse.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ? nomeClasse.mid(1) : nomeClasse;
        setObjectName(FNomeInstancia);
    }
}

void TnDM::Criar()
{
    if (FCriado)
        return;
    // Set before DataModuleCreate runs, so a second call does nothing even if creation threw.
    FCriado = true;
    DataModuleCreate();
}

void TnDM::Liberar()
{
    if (FLiberando)
        return;
    FLiberando = true;
    if (FCriado) {
        // Only created modules run the destroy step. If it throws, the object is still deleted
        // before the exception passes on.
        try {
            DataModuleDestroy();
        } catch (...) {
            delete this;
            throw;
        }
    }
    delete this;
}

void TnDM::DataModuleCreate() {}
void TnDM::DataModuleDestroy() {}
void TnDM::Refresh() {}

void TnDM::GerarPrincAction(TnActionList &, const TnNotifyAction &, const TnConjuntoModulos &) const {}

QString TnDM::PegarVerificaSelecao() const
{
    return FDefAdic.VerificaSelecao;
}

QString TnDM::GetFormClass() const
{
    return QString();
}

void TnDM::CriarForm()
{
    FTemForm = true;
}

void TnDM::SetVerificaSelecaoManual(const QString &texto)
{
    FVerificaSelecaoManual = texto;
    FTemVerificaSelecaoManual = true;
}

QObject *TnDM::FindComponent(const QString &nome) const
{
    if (nome.isEmpty())
        return nullptr;
    // When names differ only in case, the first child found wins.
    const auto filhos = findChildren<QObject *>();
    for (QObject *o : filhos)
        if (o->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

QObject *TnDM::Componente(const QString &nome) const
{
    QObject *c = FindComponent(nome);
    if (!c)
        throw EnErro(QStringLiteral("Componente \"%1\" não encontrado em %2.").arg(nome, NomeClasse()));
    return c;
}

void TnDM::ErroTipoComponente(const QString &nome) const
{
    throw EnErro(QStringLiteral("Componente \"%1\" de %2 não é do tipo esperado.").arg(nome, NomeClasse()));
}

QList<TnDM *> TnDM::InstanciasAbertas()
{
    const quint64 sessao = SessaoAtual();
    TAbertas &a = Abertas();
    std::lock_guard trava(a.Trava);
    QList<TnDM *> r;
    for (const auto &[dm, daSessao] : std::as_const(a.Lista))
        if (daSessao == sessao)
            r.append(dm);
    return r;
}
