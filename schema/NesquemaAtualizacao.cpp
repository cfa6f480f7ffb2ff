#include "NesquemaAtualizacao.h"

#include "EnErro.h"
#include "Nesquema.h"
#include "Ncatalogo.h"
#include "NesquemaDDL.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <functional>

using namespace Nesquema;

namespace NesquemaAtualizacao {

namespace {

const QString TabelaVersao = QStringLiteral("VERSAOESQUEMA");

TMotor Motor(const TnDMConexao &conexao)
{
    return conexao.TipoBanco() == TTipoBanco::PostgreSQL ? TMotor::PostgreSQL : TMotor::SQLite;
}

QSet<QString> TabelasDoBanco(TnDMConexao &conexao)
{
    QSet<QString> nomes;
    const QStringList tabelas = conexao.Banco().tables(QSql::Tables);
    for (const QString &t : tabelas)
        nomes.insert(t.toUpper());
    return nomes;
}

void RegistrarVersao(TnDMConexao &conexao, int versao)
{
    SqlExecucao::TComando(conexao, QStringLiteral("INSERT INTO VERSAOESQUEMA (VERSAO, DATAHORAATUALIZACAO) "
                                                  "VALUES (:VERSAO, :DATAHORA)"))
        .Executar({versao, Nutil::Now()});
}

// A step that adds one table as the current description gives it.
std::function<void(TnDMConexao &)> CriarTabelaDoCatalogo(const QString &nome)
{
    return [nome](TnDMConexao &conexao) {
        conexao.Executar(NesquemaDDL::CriarTabela(*Ncatalogo::Catalogo().Tabela(nome), Motor(conexao)));
    };
}

// The tax situation codes of PIS (15) and COFINS (16) on entries, as the federal
// revenue's table gives them; a code already present is kept.
void SemearCSTPisCofinsEntrada(TnDMConexao &conexao)
{
    static const QList<QPair<int, const char *>> codigos = {
        {50, "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
        {51, "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"},
        {52, "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"},
        {53, "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"},
        {54, "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"},
        {55, "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"},
        {56, "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, e "
             "de Exportação"},
        {60,
         "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
        {61, "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
             "Interno"},
        {62, "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"},
        {63, "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
             "Interno"},
        {64, "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
             "Exportação"},
        {65, "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
             "Exportação"},
        {66, "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
             "Interno, e de Exportação"},
        {70, "Operação de Aquisição sem Direito a Crédito"},
        {71, "Operação de Aquisição com Isenção"},
        {72, "Operação de Aquisição com Suspensão"},
        {73, "Operação de Aquisição a Alíquota Zero"},
        {74, "Operação de Aquisição sem Incidência da Contribuição"},
        {75, "Operação de Aquisição por Substituição Tributária"},
        {98, "Outras Operações de Entrada"},
        {99, "Outras Operações"},
    };
    SqlExecucao::TComando existe(conexao, QStringLiteral("SELECT COUNT(*) FROM CSTPISCOFINSENT "
                                                         "WHERE CODIGOIMPOSTO = :IMPOSTO AND CODIGOCST = :CST"));
    SqlExecucao::TComando inserir(conexao, QStringLiteral("INSERT INTO CSTPISCOFINSENT (CODIGOIMPOSTO, CODIGOCST, "
                                                          "DESCRICAOCST) VALUES (:IMPOSTO, :CST, :DESCRICAO)"));
    for (int imposto : {15, 16})
        for (const auto &[cst, descricao] : codigos)
            if (existe.Consultar({imposto, cst}).Linhas.at(0).at(0).toLongLong() == 0)
                inserir.Executar({imposto, cst, QString::fromUtf8(descricao)});
}

// Logins ignore letter case: two names that differ only in it would lock one of
// their users out. Names that clash already are named, for an administrator to
// rename one of them before the upgrade.
void NomesDeUsuarioSemCaixa(TnDMConexao &conexao)
{
    const TResultadoSQL r = SqlExecucao::TComando(
                                conexao, QStringLiteral("SELECT A.NOMEUSUARIO, B.NOMEUSUARIO FROM USUARIO A JOIN USUARIO B ON "
                                                        "UPPER(A.NOMEUSUARIO) = UPPER(B.NOMEUSUARIO) AND A.CODIGOUSUARIO < "
                                                        "B.CODIGOUSUARIO ORDER BY A.CODIGOUSUARIO"))
                                .Consultar({});
    if (!r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Os usuários %1 e %2 diferem só em letras maiúsculas e minúsculas: renomeie um deles "
                                    "antes de atualizar o banco de dados.")
                         .arg(r.Linhas.first().at(0).toString(), r.Linhas.first().at(1).toString()));
    conexao.Executar(QStringLiteral("CREATE UNIQUE INDEX UQ_USUARIO_NOME ON USUARIO (UPPER(NOMEUSUARIO))"));
}

// A nullable column the description appends to a table, as it describes it.
std::function<void(TnDMConexao &)> AdicionarColunaDoCatalogo(const QString &tabela, const QString &coluna)
{
    return [tabela, coluna](TnDMConexao &conexao) {
        const TColuna *c = Ncatalogo::Catalogo().Tabela(tabela)->Coluna(coluna);
        conexao.Executar(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                             .arg(tabela, c->Nome, NesquemaDDL::TipoSQL(c->Tipo, Motor(conexao))));
    };
}

// Each item write-off keeps the item's credit end as it was before it; the
// rows written before the column existed take their header's, the value their
// cancellation puts back, so that an empty column always means no credit end.
void CreditoAnteriorDasBaixasDeItens(TnDMConexao &conexao)
{
    AdicionarColunaDoCatalogo(QStringLiteral("PATRIMONIOOBJBAIXA"), QStringLiteral("DATAFINALCREDANT"))(conexao);
    conexao.Executar(QStringLiteral(
        "UPDATE PATRIMONIOOBJBAIXA SET DATAFINALCREDANT = (SELECT O.DATAFINALCRED FROM PATRIMONIOOBJCTB C "
        "JOIN PATRIMONIOOBJ O ON O.CODIGOEMPRESA = C.CODIGOEMPRESA AND O.CODIGOPATRIMONIOOBJ = C.CODIGOPATRIMONIOOBJ "
        "WHERE C.CODIGOEMPRESA = PATRIMONIOOBJBAIXA.CODIGOEMPRESA "
        "AND C.CODIGOPATRIMONIOOBJCTB = PATRIMONIOOBJBAIXA.CODIGOPATRIMONIOOBJCTB)"));
}

// A table created again as the description now gives it, its rows kept (SQLite
// alters no reference of a table).
std::function<void(TnDMConexao &)> RecriarTabelaDoCatalogo(const QString &nome)
{
    return [nome](TnDMConexao &conexao) {
        const QString copia = nome + QStringLiteral("_ANTERIOR");
        const QString colunas = Ncatalogo::Catalogo().Tabela(nome)->NomesColunas().join(QStringLiteral(", "));
        conexao.Executar(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3").arg(copia, colunas, nome));
        conexao.Executar(QStringLiteral("DROP TABLE ") + nome);
        CriarTabelaDoCatalogo(nome)(conexao);
        conexao.Executar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(nome, colunas, copia));
        conexao.Executar(QStringLiteral("DROP TABLE ") + copia);
    };
}

// The index of the catalogue on `tabela` over `colunas`, created on its own.
std::function<void(TnDMConexao &)> CriarIndiceDoCatalogo(const QString &tabela, const QStringList &colunas)
{
    return [tabela, colunas](TnDMConexao &conexao) {
        for (const Nesquema::TIndice &i : Ncatalogo::Catalogo().Tabela(tabela)->Indices)
            if (i.Colunas == colunas)
                conexao.Executar(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                     .arg(i.Nome, tabela, colunas.join(QStringLiteral(", "))));
    };
}

// On PostgreSQL, the privileges of the schema's tables and sequences (their
// access lists as text, empty when none was ever granted), by name.
struct TObjeto {
    QString Nome;
    bool Sequencia = false;
    QString Acl;
};
QList<TObjeto> Privilegios(TnDMConexao &conexao)
{
    QList<TObjeto> r;
    const TResultadoSQL linhas =
        SqlExecucao::TComando(conexao, QStringLiteral("SELECT C.RELNAME, C.RELKIND, COALESCE(C.RELACL::TEXT, '') "
                                                      "FROM PG_CLASS C JOIN PG_NAMESPACE N ON N.OID = C.RELNAMESPACE "
                                                      "WHERE N.NSPNAME = CURRENT_SCHEMA() AND C.RELKIND IN ('r', 'S') "
                                                      "ORDER BY C.RELNAME"))
            .Consultar({});
    for (const QVariantList &l : linhas.Linhas)
        r.append({l.at(0).toString(), l.at(1).toString() == QLatin1String("S"), l.at(2).toString()});
    return r;
}

// A step that creates a table or a sequence, or creates one again, leaves it
// with its owner's privileges only: the roles that the other tables (the other
// sequences) were granted to would lose it (an office's application role,
// docs/operating-model.md). Each such object gets the privileges the asset
// table held before the step (the first sequence that held any), owner aside.
// A database where nothing was granted is left as it is.
void ConcederComoAntes(TnDMConexao &conexao, const QList<TObjeto> &antes)
{
    QString tabelas, sequencias;
    QHash<QString, QString> anterior;
    for (const TObjeto &o : antes) {
        anterior.insert(o.Nome, o.Acl);
        if (o.Acl.isEmpty())
            continue;
        if (o.Sequencia && sequencias.isEmpty())
            sequencias = o.Acl;
        if (!o.Sequencia && (tabelas.isEmpty() || o.Nome.compare(QLatin1String("PATBEM"), Qt::CaseInsensitive) == 0))
            tabelas = o.Acl;
    }
    for (const TObjeto &o : Privilegios(conexao)) {
        const QString referencia = o.Sequencia ? sequencias : tabelas;
        // Untouched by the step: it had no privileges before either.
        if (!o.Acl.isEmpty() || referencia.isEmpty() || (anterior.contains(o.Nome) && anterior.value(o.Nome).isEmpty()))
            continue;
        const TResultadoSQL concessoes =
            SqlExecucao::TComando(conexao,
                                  QStringLiteral("SELECT CASE WHEN A.GRANTEE = 0 THEN 'PUBLIC' ELSE "
                                                 "QUOTE_IDENT(PG_GET_USERBYID(A.GRANTEE)) END, A.PRIVILEGE_TYPE, "
                                                 "A.IS_GRANTABLE FROM ACLEXPLODE(CAST(:ACL AS ACLITEM[])) A "
                                                 "WHERE A.GRANTEE <> (SELECT C.RELOWNER FROM PG_CLASS C JOIN "
                                                 "PG_NAMESPACE N ON N.OID = C.RELNAMESPACE WHERE N.NSPNAME = "
                                                 "CURRENT_SCHEMA() AND C.RELNAME = :NOME)"))
                .Consultar({referencia, o.Nome});
        for (const QVariantList &c : concessoes.Linhas)
            // Names from the server's own catalogue, quoted by it; the object's
            // name is one of the schema's.
            conexao.Executar(QStringLiteral("GRANT %1 ON %2 %3 TO %4%5")
                                 .arg(c.at(1).toString(), o.Sequencia ? QStringLiteral("SEQUENCE") : QStringLiteral("TABLE"),
                                      o.Nome, c.at(0).toString(),
                                      c.at(2).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString()));
    }
}

QString MensagemVersaoNova(int versao, int programa)
{
    return QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste programa (%2).")
        .arg(versao)
        .arg(programa);
}

} // namespace

// Version 1 is the creation. A later change of the description adds here the step
// that brings a database of the previous version to the new one.
const QList<TPasso> &Passos()
{
    static const QList<TPasso> passos = {
        // 2: the last values of the processes' parameters, per user.
        {2, CriarTabelaDoCatalogo(QStringLiteral("PARAMETROSALVO"))},
        // 3: the scheduled-job registry.
        {3, CriarTabelaDoCatalogo(QStringLiteral("JOBCADASTRO"))},
        // 4: the PIS/COFINS tax situation codes of entries.
        {4, SemearCSTPisCofinsEntrada},
        // 5: each user's layout of the banded grids.
        {5, CriarTabelaDoCatalogo(QStringLiteral("CFGGRIDUSUARIO"))},
        // 6: the companies' PIS/COFINS credit rates.
        {6, CriarTabelaDoCatalogo(QStringLiteral("PATALIQUOTADACON"))},
        // 7: the outgoing fiscal entries that write-offs link to.
        {7, CriarTabelaDoCatalogo(QStringLiteral("LCTOFISSAI"))},
        // 8: what each merge overwrote on its sources, for the cancellation.
        {8, CriarTabelaDoCatalogo(QStringLiteral("PATAGLUTINACAOORIGEM"))},
        // 9: user names unique whatever their letter case.
        {9, NomesDeUsuarioSemCaixa},
        // 10: the item's credit end before each item write-off.
        {10, CreditoAnteriorDasBaixasDeItens},
        // 11: the custom queries users save.
        {11, CriarTabelaDoCatalogo(QStringLiteral("CONSULTAPERSONALIZADA"))},
        // 12: the allocations of a branch by date (the month's postings read them).
        {12, CriarIndiceDoCatalogo(QStringLiteral("PATBEMCONTACONTABIL"),
                                   {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOESTAB"),
                                    QStringLiteral("DATAINICIAL")})},
        // 13: the operations and the write-off rows by date (the period queries read them).
        {13,
         [](TnDMConexao &conexao) {
             CriarIndiceDoCatalogo(QStringLiteral("PATCONTROLEOPERACAO"), {QStringLiteral("DATAOPERACAO")})(conexao);
             CriarIndiceDoCatalogo(QStringLiteral("PATBAIXABEMCONTACONTABIL"), {QStringLiteral("DATABAIXA")})(conexao);
         }},
        // 14: an asset's charge sums by book and kind (the write-offs by period read them).
        {14, CriarIndiceDoCatalogo(QStringLiteral("PATENCCONTACONTABIL"),
                                   {QStringLiteral("CODIGOBEM"), QStringLiteral("TIPODEPRECIACAO"),
                                    QStringLiteral("TIPOCONFIGURACAO"), QStringLiteral("TIPOENCARGO"),
                                    QStringLiteral("DATAFINAL"), QStringLiteral("VALOR")})},
        // 15: a company's charges of one book by their last day, with their allocation
        // (the general asset lists and the movement report read them from the index alone).
        {15, CriarIndiceDoCatalogo(QStringLiteral("PATENCCONTACONTABIL"),
                                   {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("TIPOCONFIGURACAO"),
                                    QStringLiteral("DATAFINAL"), QStringLiteral("TIPODEPRECIACAO"),
                                    QStringLiteral("TIPOENCARGO"), QStringLiteral("CODIGOBEM"),
                                    QStringLiteral("DATAINICIAL"), QStringLiteral("VALOR"),
                                    QStringLiteral("CODIGOESTAB"), QStringLiteral("CONTACTB")})},
        // 16: a merge link keeps its source item: deleting a source of a merge refused.
        {16, RecriarTabelaDoCatalogo(QStringLiteral("PATRIMONIOOBJGRUPO"))},
        // 17: what each residual value change replaced on the allocations, for its cancellation.
        {17, CriarTabelaDoCatalogo(QStringLiteral("PATREAVALIACAOALOCACAO"))},
    };
    return passos;
}

int VersaoAtual()
{
    int versao = 1;
    for (const TPasso &p : Passos())
        versao = std::max(versao, p.Versao);
    return versao;
}

int VersaoDoBanco(TnDMConexao &conexao)
{
    const QSet<QString> existentes = TabelasDoBanco(conexao);
    if (!existentes.contains(TabelaVersao)) {
        for (const TTabela *t : Ncatalogo::Catalogo().TabelasDoMotor(Motor(conexao)))
            if (existentes.contains(t->Nome))
                throw EnErro(QStringLiteral("O banco de dados contém a tabela %1, mas não registra a versão do esquema.")
                                 .arg(t->Nome));
        return 0;
    }
    const TResultadoSQL r =
        SqlExecucao::TComando(conexao, QStringLiteral("SELECT MAX(VERSAO) FROM VERSAOESQUEMA")).Consultar({});
    return r.Linhas.isEmpty() ? 0 : r.Linhas.at(0).at(0).toInt();
}

void Criar(TnDMConexao &conexao)
{
    if (VersaoDoBanco(conexao) != 0)
        throw EnErro(QStringLiteral("O esquema já existe neste banco de dados."));
    TnTransacao transacao(&conexao);
    NesquemaDDL::Criar(conexao, Ncatalogo::Catalogo());
    SemearCSTPisCofinsEntrada(conexao);
    NomesDeUsuarioSemCaixa(conexao);
    RegistrarVersao(conexao, VersaoAtual());
    transacao.Commit();
}

int Atualizar(TnDMConexao &conexao)
{
    return Atualizar(conexao, Passos());
}

namespace {

// Refuses a database without the schema or of a later version; gives its version.
int VersaoAceita(TnDMConexao &conexao)
{
    const int versao = VersaoDoBanco(conexao);
    if (versao == 0)
        throw EnErro(QStringLiteral("O banco de dados não tem o esquema: crie-o com vexa-db create."));
    if (versao > VersaoAtual())
        throw EnErro(MensagemVersaoNova(versao, VersaoAtual()));
    return versao;
}

} // namespace

void VerificarVersao(TnDMConexao &conexao)
{
    const int versao = VersaoAceita(conexao);
    if (versao < VersaoAtual())
        throw EnErro(QStringLiteral("O banco de dados está na versão %1 do esquema, mais antiga que a deste programa "
                                    "(%2): atualize-o com vexa-db upgrade.")
                         .arg(versao)
                         .arg(VersaoAtual()));
}

int Converter(TnDMConexao &conexao)
{
    VersaoAceita(conexao);
    return Atualizar(conexao);
}

int Atualizar(TnDMConexao &conexao, const QList<TPasso> &passos)
{
    int ultima = VersaoAtual();
    for (const TPasso &p : passos)
        ultima = std::max(ultima, p.Versao);
    const int versao = VersaoDoBanco(conexao);
    if (versao == 0) {
        Criar(conexao);
        return 1;
    }
    if (versao > ultima)
        throw EnErro(MensagemVersaoNova(versao, ultima));
    int aplicados = 0;
    for (const TPasso &p : passos) {
        if (p.Versao <= versao)
            continue;
        TnTransacao transacao(&conexao);
        const bool pg = Motor(conexao) == TMotor::PostgreSQL;
        const QList<TObjeto> antes = pg ? Privilegios(conexao) : QList<TObjeto>();
        p.Aplicar(conexao);
        if (pg)
            ConcederComoAntes(conexao, antes);
        RegistrarVersao(conexao, p.Versao);
        transacao.Commit();
        ++aplicados;
    }
    return aplicados;
}

void AjustarGeradores(TnDMConexao &conexao)
{
    const TCatalogo &catalogo = Ncatalogo::Catalogo();
    const bool pg = Motor(conexao) == TMotor::PostgreSQL;
    TnTransacao transacao(&conexao);
    for (const TGerador &g : catalogo.Geradores) {
        // Table and column names come from the description, never from outside.
        const QString maximo = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(g.Coluna, g.Tabela);
        const qint64 valor = SqlExecucao::TComando(conexao, maximo).Consultar({}).Linhas.at(0).at(0).toLongLong();
        if (pg)
            SqlExecucao::TComando(conexao, QStringLiteral("SELECT setval(:NOME, :VALOR, false)"))
                .Consultar({g.Nome.toLower(), valor + 1});
        else
            SqlExecucao::TComando(conexao, QStringLiteral("UPDATE GERADOR SET VALOR = :VALOR WHERE NOME = :NOME"))
                .Executar({valor, g.Nome});
    }
    transacao.Commit();
}

} // namespace NesquemaAtualizacao
