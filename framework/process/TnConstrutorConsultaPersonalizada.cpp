/*
 * Turns a stored query definition (tables, columns, filters) into one SQL select, and saves and
 * loads definitions in CONSULTAPERSONALIZADA. Each table entry resolves to a source: a catalogue
 * view read through a zero-row query, or the catalogue table of the entry's class model. Montar
 * gives tables the aliases T1, T2 and so on in definition order. The first table goes in FROM, and
 * each later one is left-joined through a declared reference to an earlier table. Company
 * conditions and filters are added, and the result is ordered by every selected column.
 */
#include "TnConstrutorConsultaPersonalizada.h"

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Ndireito.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TnDMConexao.h"
#include "TnDMTabela.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

// ---- Definition as stored ---------------------------------------------------------------

QByteArray TnDefinicaoConsulta::ParaJson() const
{
    // Only tables, columns and filters go into the JSON; name, kind and code are kept in their own
    // columns by Salvar and restored by Ler.
    QJsonArray tabelas, colunas, filtros;
    for (const TnTabelaConsulta &t : Tabelas)
        tabelas.append(QJsonObject{{QStringLiteral("classe"), t.Classe},
                                   {QStringLiteral("tipo"), t.Tipo},
                                   {QStringLiteral("visao"), t.Visao}});
    for (const TnColunaConsulta &c : Colunas)
        colunas.append(QJsonObject{{QStringLiteral("tabela"), c.Tabela}, {QStringLiteral("campo"), c.Campo}});
    for (const TnFiltroConsulta &f : Filtros)
        filtros.append(QJsonObject{{QStringLiteral("tabela"), f.Tabela},
                                   {QStringLiteral("campo"), f.Campo},
                                   {QStringLiteral("inclusao"), f.Inclusao},
                                   {QStringLiteral("valor"), QJsonValue::fromVariant(f.Valor)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("tabelas"), tabelas},
                                     {QStringLiteral("colunas"), colunas},
                                     {QStringLiteral("filtros"), filtros}})
        .toJson(QJsonDocument::Compact);
}

TnDefinicaoConsulta TnDefinicaoConsulta::DeJson(const QByteArray &json)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    // Malformed text or a top level that is not an object is refused; DeJson reads nothing in that
    // case.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw EnErro(QStringLiteral("Definição de consulta inválida: %1").arg(erro.errorString()));
    const QJsonObject o = doc.object();
    TnDefinicaoConsulta d;
    // Missing arrays read as empty, and missing members read as empty strings or 0, so a column
    // without "tabela" refers to the first table.
    for (const QJsonValue &v : o.value(QStringLiteral("tabelas")).toArray()) {
        const QJsonObject t = v.toObject();
        d.Tabelas.append({t.value(QStringLiteral("classe")).toString(), t.value(QStringLiteral("tipo")).toString(),
                          t.value(QStringLiteral("visao")).toString()});
    }
    for (const QJsonValue &v : o.value(QStringLiteral("colunas")).toArray()) {
        const QJsonObject c = v.toObject();
        d.Colunas.append({c.value(QStringLiteral("tabela")).toInt(), c.value(QStringLiteral("campo")).toString()});
    }
    for (const QJsonValue &v : o.value(QStringLiteral("filtros")).toArray()) {
        const QJsonObject f = v.toObject();
        d.Filtros.append({f.value(QStringLiteral("tabela")).toInt(), f.value(QStringLiteral("campo")).toString(),
                          f.value(QStringLiteral("inclusao")).toString(), f.value(QStringLiteral("valor")).toVariant()});
    }
    return d;
}

// ---- What a table entry may read ----------------------------------------------------------

namespace NconsultaPersonalizada {

QString TabelaDaClasse(const QString &classe)
{
    // Empty when the class has no model or its model is not a TnDMTabela.
    const auto *modelo = dynamic_cast<const TnDMTabela *>(Nutilform::ClasseModelo(classe));
    return modelo ? modelo->Declaracao().Tabela : QString();
}

TnFonte Fonte(const TnTabelaConsulta &tabela)
{
    // The class must still exist even when the entry reads a view.
    if (!Nutilform::ClasseModelo(tabela.Classe))
        throw EnErro(QStringLiteral("A consulta usa o cadastro %1, que não existe mais.").arg(tabela.Classe));
    if (!tabela.Visao.isEmpty()) {
        // A view's columns are the engine's: it reads the view's name from the catalogue only.
        const Nesquema::TVisao *v = Ncatalogo::Catalogo().Visao(tabela.Visao);
        if (!v)
            throw EnErro(QStringLiteral("A consulta usa a tabela %1, que não existe mais.").arg(tabela.Visao));
        TnFonte f{v->Nome, {}};
        // The condition 1 = 0 returns no rows, only the view's columns, whose names are kept
        // upper-cased.
        for (const TColunaSQL &c :
             Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where 1 = 0").arg(v->Nome)).Colunas)
            f.Colunas << c.Nome.toUpper();
        return f;
    }
    const QString nome = TabelaDaClasse(tabela.Classe);
    // With no table name the catalogue is not searched, and the error names the class.
    const Nesquema::TTabela *t = nome.isEmpty() ? nullptr : Ncatalogo::Tabela(nome);
    if (!t)
        throw EnErro(QStringLiteral("A consulta usa a tabela %1, que não existe mais.")
                         .arg(nome.isEmpty() ? tabela.Classe : nome));
    return {t->Nome, t->NomesColunas()};
}

void VerificarCatalogo(const TnDefinicaoConsulta &definicao, const QList<TnEntradaCatalogoConsulta> &catalogo)
{
    for (const TnTabelaConsulta &t : definicao.Tabelas) {
        // An entry must match the kind exactly, and the class and view with case ignored; an empty
        // view matches only an empty view.
        const bool oferecida = std::any_of(catalogo.cbegin(), catalogo.cend(), [&t](const TnEntradaCatalogoConsulta &e) {
            return e.Classe.compare(t.Classe, Qt::CaseInsensitive) == 0 && e.Tipo == t.Tipo
                   && e.Visao.compare(t.Visao, Qt::CaseInsensitive) == 0;
        });
        if (!oferecida)
            throw EnErro(QStringLiteral("A consulta \"%1\" usa o cadastro %2, que não está no catálogo de consultas.")
                             .arg(definicao.Nome, t.Visao.isEmpty() ? t.Classe
                                                                    : QStringLiteral("%1 (%2)").arg(t.Classe, t.Visao)));
    }
}

} // namespace NconsultaPersonalizada

// ---- Builder --------------------------------------------------------------------------------

namespace {

// The catalogue's spelling of a column of the source; raises EnErro naming it.
QString Coluna(const NconsultaPersonalizada::TnFonte &fonte, const QString &campo)
{
    // The field is trimmed and compared with case ignored, and the catalogue's spelling is
    // returned, so the SQL holds only names from the catalogue.
    for (const QString &c : fonte.Colunas)
        if (c.compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    throw EnErro(QStringLiteral("A consulta usa a coluna %1.%2, que não existe mais.").arg(fonte.Nome, campo));
}

// Index 0 gives T1.
QString Apelido(int i) { return QStringLiteral("T%1").arg(i + 1); }

void VerificarTabela(const TnDefinicaoConsulta &d, int i)
{
    // Rejects a column or filter whose table index is outside the definition.
    if (i < 0 || i >= d.Tabelas.size())
        throw EnErro(QStringLiteral("A consulta \"%1\" usa uma tabela que não faz parte dela.").arg(d.Nome));
}

} // namespace

TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada(const TnDefinicaoConsulta &definicao,
                                                                     TnPowerParam *painel)
    : FDefinicao(definicao), FPainel(painel)
{
}

TnConstrutorConsultaPersonalizada::~TnConstrutorConsultaPersonalizada() = default;

void TnConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(QList<TnJuncaoConsulta> &juncoes, const QString &tipo)
{
    // The references declared between the tables of the query.
    for (const TnTabelaConsulta &filha : FDefinicao.Tabelas) {
        // Views have no declared references and take part in no join found here; only entries of
        // the requested kind are paired.
        if (filha.Tipo != tipo || !filha.Visao.isEmpty())
            continue;
        const Nesquema::TTabela *t = Ncatalogo::Tabela(NconsultaPersonalizada::TabelaDaClasse(filha.Classe));
        if (!t)
            continue;
        // Each reference of the child's table produces one junction for every entry of the same
        // kind whose table is the reference's parent: child class, parent class, child columns,
        // parent columns.
        for (const Nesquema::TReferencia &r : t->Referencias)
            for (const TnTabelaConsulta &pai : FDefinicao.Tabelas)
                if (pai.Tipo == tipo && pai.Visao.isEmpty() &&
                    NconsultaPersonalizada::TabelaDaClasse(pai.Classe).compare(r.TabelaPai, Qt::CaseInsensitive) == 0)
                    juncoes.append({filha.Classe, pai.Classe, r.Colunas, r.ColunasPai});
    }
}

QString TnConstrutorConsultaPersonalizada::CondicaoEmpresa(const TnTabelaConsulta &, const QString &apelido,
                                                          const QStringList &colunas, qint64 empresa)
{
    // The first column named CODIGOEMPRESA, case ignored, gives e.g. "T2.CODIGOEMPRESA = 7"; a
    // source without such a column gets no condition.
    for (const QString &c : colunas)
        if (c.compare(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1.%2 = %3").arg(apelido, c).arg(empresa);
    return QString();
}

QString TnConstrutorConsultaPersonalizada::DaEmpresa(int i, const QStringList &colunas)
{
    const qint64 empresa = Selecao().CodigoEmpresa();
    const QString condicao = CondicaoEmpresa(FDefinicao.Tabelas.at(i), Apelido(i), colunas, empresa);
    // The selected company is required only for a source that has a company column.
    if (!condicao.isEmpty() && empresa == 0)
        throw EnErro(QStringLiteral("Escolha a empresa para executar a consulta \"%1\".").arg(FDefinicao.Nome));
    return condicao;
}

TnSQLConsulta TnConstrutorConsultaPersonalizada::Montar()
{
    const TnDefinicaoConsulta &d = FDefinicao;
    if (d.Tabelas.isEmpty())
        throw EnErro(QStringLiteral("A consulta \"%1\" não tem tabelas.").arg(d.Nome));
    if (d.Colunas.isEmpty())
        throw EnErro(QStringLiteral("A consulta \"%1\" não tem colunas.").arg(d.Nome));

    QList<NconsultaPersonalizada::TnFonte> fontes;
    // Every source is resolved first, so a vanished class, table or view fails before any SQL is
    // built.
    for (const TnTabelaConsulta &t : d.Tabelas)
        fontes << NconsultaPersonalizada::Fonte(t);

    QList<TnJuncaoConsulta> juncoes;
    QStringList tipos;
    // Junctions are gathered once per distinct kind, in the order kinds first appear.
    for (const TnTabelaConsulta &t : d.Tabelas)
        if (!tipos.contains(t.Tipo)) {
            tipos << t.Tipo;
            OnIncluirJoinLigacao(juncoes, t.Tipo);
        }

    TnSQLConsulta r;
    QStringList selecao;
    QHash<QString, int> usados;
    for (const TnColunaConsulta &c : d.Colunas) {
        VerificarTabela(d, c.Tabela);
        const QString coluna = Coluna(fontes.at(c.Tabela), c.Campo);
        // A name already given takes the table's position ("CODIGOBEM_2").
        const int n = ++usados[coluna];
        const QString nome = n == 1 ? coluna : QStringLiteral("%1_%2").arg(coluna).arg(c.Tabela + 1);
        selecao << QStringLiteral("%1.%2 as %3").arg(Apelido(c.Tabela), coluna, nome);
        r.Colunas << nome;
    }

    QString de = QStringLiteral("%1 %2").arg(fontes.first().Nome, Apelido(0));
    for (int i = 1; i < d.Tabelas.size(); ++i) {
        QStringList condicoes;
        // Junctions are tried in order, and the first one linking table i to any earlier table
        // gives all the join conditions.
        for (const TnJuncaoConsulta &j : juncoes) {
            // The link in either direction, to a table before this one.
            for (int k = 0; k < i && condicoes.isEmpty(); ++k) {
                // Direct when table i is the junction's first class, inverse when it is the
                // second; matching is by class, not by table position.
                const bool direta = j.Dm1 == d.Tabelas.at(i).Classe && j.Dm2 == d.Tabelas.at(k).Classe;
                const bool inversa = j.Dm2 == d.Tabelas.at(i).Classe && j.Dm1 == d.Tabelas.at(k).Classe;
                // A junction whose key lists differ in length cannot be paired column by column
                // and is skipped.
                if ((!direta && !inversa) || j.Chaves1.size() != j.Chaves2.size())
                    continue;
                const QStringList &minhas = direta ? j.Chaves1 : j.Chaves2;
                const QStringList &delas = direta ? j.Chaves2 : j.Chaves1;
                // Each key pair becomes "Ti.col = Tk.col", with the spelling of each side checked
                // against its own source.
                for (int c = 0; c < minhas.size(); ++c)
                    condicoes << QStringLiteral("%1.%2 = %3.%4")
                                     .arg(Apelido(i), Coluna(fontes.at(i), minhas.at(c)), Apelido(k),
                                          Coluna(fontes.at(k), delas.at(c)));
            }
            if (!condicoes.isEmpty())
                break;
        }
        // Every table after the first must link to an earlier one; otherwise the query is refused.
        if (condicoes.isEmpty())
            throw EnErro(QStringLiteral("A tabela %1 não tem ligação com as demais tabelas da consulta.")
                             .arg(fontes.at(i).Nome));
        // In the join, so that a row without its match in the company is kept, as without one.
        if (const QString empresa = DaEmpresa(i, fontes.at(i).Colunas); !empresa.isEmpty())
            condicoes << empresa;
        de += QStringLiteral("\n  left join %1 %2 on %3").arg(fontes.at(i).Nome, Apelido(i),
                                                              condicoes.join(QStringLiteral(" and ")));
    }

    QString onde;
    // The first table's company condition has no join to go in, so it filters in WHERE.
    if (const QString empresa = DaEmpresa(0, fontes.first().Colunas); !empresa.isEmpty())
        onde += QStringLiteral(" and ") + empresa;
    for (const TnFiltroConsulta &f : d.Filtros) {
        VerificarTabela(d, f.Tabela);
        const QString coluna = Apelido(f.Tabela) + QLatin1Char('.') + Coluna(fontes.at(f.Tabela), f.Campo);
        // A non-empty inclusion text is turned into a condition by Nutilinclusao::FilterInterval.
        // A filter with neither inclusion nor value adds nothing.
        if (!f.Inclusao.trimmed().isEmpty()) {
            onde += Nutilinclusao::FilterInterval(coluna, f.Inclusao.trimmed());
        } else if (f.Valor.isValid() && !f.Valor.isNull()) {
            // The value the column must equal: a comparison ("> 100") is none.
            static const QRegularExpression comparacao(QStringLiteral("^\\s*[<>=!]"));
            if (comparacao.match(f.Valor.toString()).hasMatch())
                throw EnErro(QStringLiteral("Filtro inválido na coluna %1.%2: \"%3\". Informe códigos e faixas "
                                            "(1;3;10..20) ou o valor exato da coluna.")
                                 .arg(fontes.at(f.Tabela).Nome, Coluna(fontes.at(f.Tabela), f.Campo),
                                      f.Valor.toString()));
            r.Valores << f.Valor;
            // The parameter number equals the value's position in r.Valores, e.g. the second value
            // binds to :P2.
            onde += QStringLiteral(" and %1 = :P%2").arg(coluna).arg(r.Valores.size());
        }
    }

    QStringList ordem;
    // Orders by every selected column, by position 1 to n.
    for (int i = 1; i <= selecao.size(); ++i)
        ordem << QString::number(i);
    // The "1 = 1" lets every condition in onde begin with " and ".
    r.SQL = QStringLiteral("select %1\n  from %2\n where 1 = 1%3\n order by %4")
                .arg(selecao.join(QStringLiteral(", ")), de, onde, ordem.join(QStringLiteral(", ")));
    return r;
}

// ---- Storage ----------------------------------------------------------------------------

namespace NconsultaPersonalizada {

qint64 Salvar(TnDefinicaoConsulta &definicao)
{
    if (definicao.Nome.trimmed().isEmpty())
        throw EnErro(QStringLiteral("Informe o nome da consulta."));
    TnTransacao trans;
    // The logged user's code, or a null typed as LongLong when nobody is logged in.
    const QVariant usuario =
        Ndireito::UsuarioLogado() ? QVariant(Ndireito::UsuarioAtual().Codigo) : QVariant(QMetaType(QMetaType::LongLong));
    // Order matches N, T, D, U, H; the insert puts the code before them (:C first) and the update
    // after them (:C last).
    const QVariantList valores{definicao.Nome.trimmed(), definicao.TipoAction,
                               QString::fromUtf8(definicao.ParaJson()), usuario, Nutil::Now()};
    if (definicao.Codigo == 0) {
        // A new code is the highest existing code plus one, or 1 in an empty table, read inside
        // the same transaction as the insert.
        definicao.Codigo = Nutildb::ConsultarSQL(QStringLiteral("select coalesce(max(CODIGOCONSULTA), 0) + 1 "
                                                                "from CONSULTAPERSONALIZADA"))
                               .Linhas.value(0)
                               .value(0)
                               .toLongLong();
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into CONSULTAPERSONALIZADA (CODIGOCONSULTA, NOME, "
                                                  "TIPOACTION, DEFINICAO, CODIGOUSUARIO, DATAHORAUSUARIO) "
                                                  "values (:C, :N, :T, :D, :U, :H)"),
                                   QVariantList{definicao.Codigo} + valores);
    } else {
        Nutildb::ExecutarSQLDireto(QStringLiteral("update CONSULTAPERSONALIZADA set NOME = :N, TIPOACTION = :T, "
                                                  "DEFINICAO = :D, CODIGOUSUARIO = :U, DATAHORAUSUARIO = :H "
                                                  "where CODIGOCONSULTA = :C"),
                                   valores + QVariantList{definicao.Codigo});
    }
    // The code is written back into definicao, so saving again updates the same row.
    trans.Commit();
    return definicao.Codigo;
}

TnDefinicaoConsulta Ler(qint64 codigo)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select NOME, TIPOACTION, DEFINICAO from "
                                                                 "CONSULTAPERSONALIZADA where CODIGOCONSULTA = :C"),
                                                  {codigo});
    if (r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Consulta personalizada %1 não encontrada.").arg(codigo));
    // The JSON gives tables, columns and filters; code, name and kind come from their own columns.
    TnDefinicaoConsulta d = TnDefinicaoConsulta::DeJson(r.Linhas.first().at(2).toString().toUtf8());
    d.Codigo = codigo;
    d.Nome = r.Linhas.first().at(0).toString();
    d.TipoAction = r.Linhas.first().at(1).toInt();
    return d;
}

QList<QPair<qint64, QString>> Salvas(int tipoAction)
{
    QList<QPair<qint64, QString>> r;
    // Pairs of code and name for one kind, ordered by name and then by code when names are equal.
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOCONSULTA, NOME from CONSULTAPERSONALIZADA "
                                              "where TIPOACTION = :T order by NOME, CODIGOCONSULTA"),
                               {tipoAction})
             .Linhas)
        r.append({l.at(0).toLongLong(), l.at(1).toString()});
    return r;
}

} // namespace NconsultaPersonalizada
