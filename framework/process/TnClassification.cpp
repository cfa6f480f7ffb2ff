/*
 * Checks new, changed and deleted rows of a classification table against a per-foreign-key copy of
 * that table, and raises EnErro through Recusar when a rule is broken. Plano reads the copy for
 * one foreign key value the first time it is needed and keeps it in FPlanos. SetAtivar,
 * SetConnection and Refresh drop every copy, so the next check reads the table again. Adicionar
 * and SincroDeletar update a copy after the table is written, so later checks see the saved or
 * deleted row without reading again. Each Check method and each sync method returns at once while
 * the component is inactive.
 */
#include "TnClassification.h"

#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "NutilCDS.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

namespace {

QString Texto(const QVariant &v)
{
    // Keys are compared as trimmed text, so " 5" and "5" select the same cached chart and the same
    // local row.
    return v.toString().trimmed();
}

} // namespace

TnClassification::TnClassification(QObject *dono) : QObject(dono) {}
TnClassification::~TnClassification() = default;

void TnClassification::SetAtivar(bool ativo)
{
    FAtivo = ativo;
    // Dropped on every switch, so a component switched back on never checks against a chart read
    // before it was off.
    FPlanos.clear();
}

void TnClassification::SetConnection(TnDMConexao *conexao)
{
    FConexao = conexao;
    // Charts read through the previous connection are forgotten.
    FPlanos.clear();
}

void TnClassification::Refresh()
{
    FPlanos.clear();
}

std::vector<TnClassification::TnConta> &TnClassification::Plano(const QVariant &chaveEstrangeira)
{
    // The cache key is the trimmed text of the key, so an integer 5 and a string "5" share one
    // chart.
    const QString chave = Texto(chaveEstrangeira);
    auto it = FPlanos.find(chave);
    if (it != FPlanos.end())
        return *it;
    // With no connection set, the session's current connection is used.
    TnDMConexao *conexao = FConexao ? FConexao : nDMConexaoAtual();
    if (!conexao)
        throw EnErro(QStringLiteral("Classificação: sem conexão com o banco de dados."));
    // Column and table names are the module's declarations, checked as names;
    // the key value is bound.
    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = :CHAVE")
                            .arg(Nutildb::IdentificadorSQL(Classificacao), Nutildb::IdentificadorSQL(ChaveLocal),
                                 Nutildb::IdentificadorSQL(TipoConta), Nutildb::IdentificadorSQL(NomeTabela),
                                 Nutildb::IdentificadorSQL(ChaveEstrangeira));
    SqlExecucao::TComando comando(*conexao, sql);
    const TResultadoSQL r = comando.Consultar({chaveEstrangeira});
    std::vector<TnConta> plano;
    plano.reserve(size_t(r.Linhas.size()));
    for (const QVariantList &l : r.Linhas)
        plano.push_back({Texto(l.at(0)), Texto(l.at(1)), l.at(2).toInt() - 1});
    // The returned reference points into FPlanos and lasts only until the cache is cleared or
    // changed.
    return *FPlanos.insert(chave, std::move(plano));
}

const TnClassification::TnConta *TnClassification::Procurar(const std::vector<TnConta> &plano,
                                                            const QString &classificacao,
                                                            const QString &ignorarLocal) const
{
    // Linear search; the first exact match wins. ignorarLocal leaves out the row being changed so
    // it does not clash with itself; empty means no row is left out.
    for (const TnConta &c : plano)
        if (c.Classificacao == classificacao && (ignorarLocal.isEmpty() || c.ChaveLocal != ignorarLocal))
            return &c;
    return nullptr;
}

bool TnClassification::TemSubordinadas(const std::vector<TnConta> &plano, const QString &classificacao) const
{
    // The trailing dot keeps siblings out: for "1.01", "1.01.003" counts as a subordinate but
    // "1.011" does not. Descendants at any depth count.
    const QString prefixo = classificacao + QLatin1Char('.');
    for (const TnConta &c : plano)
        if (c.Classificacao.startsWith(prefixo))
            return true;
    return false;
}

void TnClassification::Recusar(const QString &mensagem) const
{
    // Declared [[noreturn]]: callers rely on it to stop at the first refusal and to dereference
    // results only after the refusal check.
    throw EnErro(mensagem);
}

void TnClassification::VerificarConta(const std::vector<TnConta> &plano, const QString &classificacao, int tipo,
                                      const QString &ignorarLocal) const
{
    if (const TnConta *existente = Procurar(plano, classificacao, ignorarLocal))
        Recusar(existente->Tipo == 0 && tipo != 0 ? MsgAnaliticaSinteticaIgual : MsgTituloExistente);
    if (Kxsfuncoes_u::QtdNiveis(classificacao) <= 1) {
        // One-level rows need no parent; they are refused only when analytic and
        // PrimeiroNivelAnalitico is off.
        if (tipo != 0 && !PrimeiroNivelAnalitico)
            Recusar(MsgCom1NivelDevemSerTitulo);
        return;
    }
    // The parent is searched with no row left out, because a row never has its own classification
    // with one level removed.
    const TnConta *pai = Procurar(plano, Kxsfuncoes_u::RetirarUltimoNivelClassificacao(classificacao));
    if (!pai)
        Recusar(MsgFaltaTituloNivelAnterior);
    // Reached only when pai is not null, since Recusar does not return.
    if (pai->Tipo != 0)
        Recusar(MsgFaltaTitulo);
}

void TnClassification::CheckInsert(const QString &classificacao, int tipo, const QVariantList &chaves)
{
    if (!FAtivo)
        return;
    // An insert needs only the foreign key value, at position 0.
    if (chaves.isEmpty())
        throw EnErro(QStringLiteral("Classificação: falta o valor da chave estrangeira."));
    // No local key is left out, so any existing row with this classification clashes.
    VerificarConta(Plano(chaves.at(0)), classificacao.trimmed(), tipo, QString());
}

const TnClassification::TnConta &TnClassification::Existente(const std::vector<TnConta> &plano,
                                                             const QVariantList &chaves) const
{
    // Both the foreign key (position 0) and the local key (position 1) are required.
    if (chaves.size() < 2)
        throw EnErro(QStringLiteral("Classificação: faltam os valores das chaves."));
    const QString local = Texto(chaves.at(1));
    for (const TnConta &c : plano)
        if (c.ChaveLocal == local)
            return c;
    // Recusar throws, so control never leaves the function without returning a row.
    Recusar(MsgNaoEncontrada);
}

void TnClassification::CheckUpdate(const QString &classificacao, int tipo, const QVariantList &chaves)
{
    if (!FAtivo)
        return;
    const std::vector<TnConta> &plano = Plano(chaves.value(0));
    const TnConta &atual = Existente(plano, chaves);
    const QString nova = classificacao.trimmed();
    // A row with subordinates keeps its place and stays synthetic.
    if ((nova != atual.Classificacao || tipo != 0) && TemSubordinadas(plano, atual.Classificacao))
        Recusar(MsgComSubordinadasNoPlano);
    // The row's own local key is excluded, so saving it unchanged does not clash with itself.
    VerificarConta(plano, nova, tipo, atual.ChaveLocal);
}

void TnClassification::CheckDelete(const QVariantList &chaves)
{
    if (!FAtivo)
        return;
    const std::vector<TnConta> &plano = Plano(chaves.value(0));
    // A delete is refused only when the row has subordinates; a missing row is refused by
    // Existente.
    if (TemSubordinadas(plano, Existente(plano, chaves).Classificacao))
        Recusar(MsgComSubordinadasNoPlano);
}

void TnClassification::Adicionar(const QVariant &chaveEstrangeira, const QString &classificacao,
                                 const QVariant &chaveLocal, int tipoTabela)
{
    if (!FAtivo)
        return;
    // May read the chart from the table here if it is not cached yet.
    std::vector<TnConta> &plano = Plano(chaveEstrangeira);
    const QString local = Texto(chaveLocal);
    // A changed row replaces its old entry.
    std::erase_if(plano, [&](const TnConta &c) { return c.ChaveLocal == local; });
    // tipoTabela is the table's kind, shifted down by one like rows read by Plano.
    plano.push_back({classificacao.trimmed(), local, tipoTabela - 1});
}

void TnClassification::SincroDeletar(const QVariantList &chaves)
{
    if (!FAtivo || chaves.size() < 2)
        return;
    // Only a cached chart is touched; an uncached one will be read fresh, already without the row.
    auto it = FPlanos.find(Texto(chaves.at(0)));
    if (it == FPlanos.end())
        return;
    const QString local = Texto(chaves.at(1));
    std::erase_if(*it, [&](const TnConta &c) { return c.ChaveLocal == local; });
}

namespace Kxsfuncoes_u {

void ConfigurarMsgClassification(TnClassification *c)
{
    // Only empty or blank messages get the default text; messages set by the module are kept.
    auto padrao = [](QString &msg, const char *texto) {
        if (msg.trimmed().isEmpty())
            msg = QString::fromUtf8(texto);
    };
    padrao(c->MsgTituloExistente, "Conta existente!");
    padrao(c->MsgFaltaTituloNivelAnterior, "Falta conta título nivel anterior!");
    padrao(c->MsgCom1NivelDevemSerTitulo, "Contas c/ 1 nível devem ser Título!");
    padrao(c->MsgFaltaTitulo, "Falta conta título!");
    padrao(c->MsgNaoEncontrada, "Conta não encontrada!");
    padrao(c->MsgAnaliticaSinteticaIgual, "Classificação já existe para conta título!");
    padrao(c->MsgComSubordinadasNoPlano, "Conta com subordinadas no plano!");
}

} // namespace Kxsfuncoes_u
