// A sweep over the registry with every package of the programs loaded: each
// table module opens on an empty database and on the demo database, and every
// NOT NULL column of the catalogue is a required field unless its declaration
// says otherwise (a nullable column may still be required by a rule, such as
// the company's settings asking for plates or warranty dates); every process
// is declared as data and registered with VEXA_REGISTRAR_PROCESSO(Classe);
// every choice parameter of a process offers its choices.

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nlookup.h"
#include "Ndireito.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDMTabela.h"
#include "TnDPConsultaPersonalizada.h"
#include "TnDeclaracaoProcesso.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestProcesso.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

QStringList ModulosDeTabela()
{
    QStringList r;
    for (const QString &classe : Nutilform::ClassesRegistradas())
        if (dynamic_cast<const TnDMTabela *>(Nutilform::ClasseModelo(classe)))
            r << classe;
    return r;
}

// Opens each module; gives "class: problem" lines.
QStringList Verificar()
{
    QStringList problemas;
    for (const QString &classe : ModulosDeTabela()) {
        try {
            TnDMPtr dm = Nutilform::CriarDMNovo(classe);
            auto *modulo = static_cast<TnDMTabela *>(dm.get());
            modulo->Abrir();
            TnClientDataSet *ds = modulo->nClientDataSet();
            if (!ds->Active()) {
                problemas << classe + QStringLiteral(": não abriu");
                continue;
            }
            const TnDeclaracaoTabela &d = modulo->Declaracao();
            // An in-memory list has no table to agree with.
            if (d.Tabela.isEmpty())
                continue;
            const Nesquema::TTabela *tabela = Ncatalogo::Tabela(d.Tabela);
            if (!tabela) {
                problemas << classe + QStringLiteral(": tabela fora do catálogo: ") + d.Tabela;
                continue;
            }
            for (const Nesquema::TColuna &c : tabela->Colunas) {
                TnField *f = ds->FindField(c.Nome);
                const TnDefinicaoCampo *def = modulo->Definicao(c.Nome);
                if (!f || (def && !def->ExpressaoRequerido.isEmpty()))
                    continue;
                std::optional<bool> declarado;
                for (const TnCampoTabela &campo : d.Campos)
                    if (campo.Campo.compare(c.Nome, Qt::CaseInsensitive) == 0 && campo.Requerido)
                        declarado = campo.Requerido;
                const bool esperado = declarado.value_or(c.Obrigatoria);
                if (esperado != f->Required && (esperado || declarado))
                    problemas << QStringLiteral("%1: %2 requerido %3").arg(classe, c.Nome).arg(f->Required);
            }
        } catch (const std::exception &e) {
            problemas << classe + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return problemas;
}

template <class TBase>
class Modulos : public TBase {
protected:
    static void SetUpTestSuite() { VexaTest::CarregarPacotesConstruidos(VexaPacotes()); }
    void SetUp() override
    {
        TBase::SetUp();
        // The user registers open only for an administrator.
        Nutildb::ExecutarSQLDireto(QStringLiteral(
            "INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, ADMINISTRADOR, ATIVO) VALUES (901, 'VARREDURA', '1', '1')"));
        Ndireito::LoginLocal(QStringLiteral("VARREDURA"));
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        Nutilform::DestruirTodosDM();
        Ndireito::Logout();
        Selecao().LimparEmpresa();
        TBase::TearDown();
    }
};

using ModulosVazio = Modulos<VexaTest::TesteEsquema>;
using ModulosDemo = Modulos<VexaTest::TesteEsquemaDemo>;

} // namespace

TEST_F(ModulosVazio, CadaModuloDeTabelaAbreComOsRequeridosDoCatalogo)
{
    EXPECT_GE(ModulosDeTabela().size(), 20);
    EXPECT_EQ(Verificar().join(QLatin1Char('\n')).toStdString(), "");
}

// The catalogue states each fact of a table once: a declaration repeating its
// key, a column's NOT NULL flag or default, or reading the table's columns by a
// statement of its own (.Colunas and .Ordem say that), drifts from it unseen
// when the catalogue changes.
TEST_F(ModulosVazio, CadaDeclaracaoDizSoOQueOCatalogoNaoDiz)
{
    const QRegularExpression soColunas(
        QStringLiteral(R"(^\s*select\s+[\w\s.,*]+\s+from\s+(\w+)(\s+\w+)?(\s+order\s+by\s+[\w\s.,]+)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    auto maiusculas = [](const QStringList &l) {
        QStringList r;
        for (const QString &s : l)
            r << s.trimmed().toUpper();
        return r;
    };
    QStringList problemas;
    for (const QString &classe : ModulosDeTabela()) {
        const auto *modelo = static_cast<const TnDMTabela *>(Nutilform::ClasseModelo(classe));
        const TnDeclaracaoTabela &d = modelo->Declaracao();
        const Nesquema::TTabela *t = Ncatalogo::Tabela(d.Tabela);
        if (!t)
            continue;
        if (!d.Chave.isEmpty() && maiusculas(Nutildb::SepararCampos(d.Chave)) == maiusculas(t->ChavePrimaria))
            problemas << classe + QStringLiteral(": .Chave repete a chave do catálogo");
        const QRegularExpressionMatch m = soColunas.match(d.CommandText);
        if (m.hasMatch() && m.captured(1).compare(t->Nome, Qt::CaseInsensitive) == 0
            && !d.CommandText.contains(QRegularExpression(QStringLiteral("\\bas\\b"), QRegularExpression::CaseInsensitiveOption)))
            problemas << classe + QStringLiteral(": CommandText só lê as colunas da tabela (use .Colunas e .Ordem)");
        for (const TnCampoTabela &campo : d.Campos)
            for (const Nesquema::TColuna &c : t->Colunas) {
                if (c.Nome.compare(campo.Campo, Qt::CaseInsensitive) != 0)
                    continue;
                if (campo.Requerido && *campo.Requerido == c.Obrigatoria)
                    problemas << QStringLiteral("%1: %2 .Requerido repete o catálogo").arg(classe, c.Nome);
                if (campo.Padrao.isValid() && c.Padrao.isValid() && campo.Padrao.toString() == c.Padrao.toString())
                    problemas << QStringLiteral("%1: %2 .Padrao repete o catálogo").arg(classe, c.Nome);
            }
    }
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// A process registered otherwise keeps its parameters, menu actions and flags in
// code that no sweep reads.
TEST_F(ModulosVazio, CadaProcessoEDeclarado)
{
    QStringList problemas;
    for (const QString &classe : Nutilform::ClassesRegistradas()) {
        if (!dynamic_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)))
            continue;
        // An abstract base is never created, hence never registered as a process.
        try {
            Nutilform::CriarDMNovo(classe);
        } catch (const EnErro &) {
            continue;
        }
        if (!Nparametros::Declarado(classe))
            problemas << classe + QStringLiteral(": registrado sem VEXA_REGISTRAR_PROCESSO(Classe)");
    }
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// A declaration read before its list was built (the order of a unit's
// statics) leaves a combo without choices.
TEST_F(ModulosVazio, CadaParametroDeEscolhaDeUmProcessoTemSuasEscolhas)
{
    QStringList problemas;
    int processos = 0;
    for (const QString &classe : Nutilform::ClassesRegistradas()) {
        if (!dynamic_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)))
            continue;
        ++processos;
        TnDMPtr dm = Nutilform::CriarDMNovo(classe);
        const TnPowerParam *painel = static_cast<TnDMPowerParam *>(dm.get())->npqPowerParam;
        for (int i = 0; i < painel->Count(); ++i) {
            const TnPowerParamItem *item = painel->Items(i);
            if (item->Tipo != TnTipoParam::Combo && item->Tipo != TnTipoParam::CheckList)
                continue;
            const QList<QPair<QString, QString>> itens = item->Itens();
            if (itens.isEmpty() || std::any_of(itens.begin(), itens.end(), [](const auto &e) {
                    return e.first.isEmpty() || e.second.isEmpty();
                }))
                problemas << classe + QStringLiteral(": ") + item->Alias() + QStringLiteral(" \"") + item->ListaItens +
                                 QLatin1Char('"');
        }
    }
    EXPECT_GE(processos, 20);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ModulosDemo, CadaModuloDeTabelaAbreComOsRequeridosDoCatalogo)
{
    EXPECT_EQ(Verificar().join(QLatin1Char('\n')).toStdString(), "");
}

namespace
{

// What a process holds outside the one idiom of its kind once it is created
// and its panel opened as a form opens it: "Classe: alias" for each panel item
// that no standard of Nparametros produced, "Classe: dataset.CAMPO" for each
// field of its datasets that no column table declared.
QStringList ForaDoIdioma(const QString &classe, TnDMPowerParam &processo)
{
    try {
        processo.CriarForm();
        processo.AntesConfigurar(nullptr);
        processo.DepoisConfigurar(nullptr);
    } catch (const std::exception &) {
        // A panel that asks a question or needs settings the empty database
        // lacks opens part of the way: what it built is swept.
    }
    QStringList r;
    for (const TnPowerParamItem *item : processo.npqPowerParam->ItensNaOrdem())
        if (!item->DoPadrao())
            r << classe + QStringLiteral(": ") + item->Alias();
    for (const TnClientDataSet *ds : processo.findChildren<TnClientDataSet *>())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (!ds->Fields(i)->DaTabelaDeColunas())
                r << classe + QStringLiteral(": ") + ds->objectName() + QLatin1Char('.') + ds->Fields(i)->FieldName();
    return r;
}

// A process whose declaration and panel opening a case plants.
class TProcessoPlantado : public TnDMPowerParam
{
public:
    TProcessoPlantado(TnDeclaracaoProcesso declaracao, std::function<void(TProcessoPlantado &)> abrir)
        : TnDMPowerParam(std::move(declaracao)), FAbrir(std::move(abrir))
    {
    }
    void AntesConfigurar(QObject *form) override
    {
        TnDMPowerParam::AntesConfigurar(form);
        if (FAbrir)
            FAbrir(*this);
    }
    // A work dataset of its own, declared by a column table, with a column
    // looked up in the result.
    TnClientDataSet *Trabalho()
    {
        auto *ds = new TnClientDataSet(this);
        ds->setObjectName(QStringLiteral("cdsTrabalho"));
        ds->DefinirColunas({Ncolunas::Coluna("CODIGOBEM", ftLargeint),
                            {.Nome = QStringLiteral("VALORBEM"),
                             .Lookup = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsResultado"))),
                             .Chaves = QStringLiteral("CODIGOBEM"),
                             .ResultadoLookup = QStringLiteral("VALOR")}});
        return ds;
    }

private:
    std::function<void(TProcessoPlantado &)> FAbrir;
};

} // namespace

// Every panel item of a process comes from a standard of Nparametros and
// every field of its datasets from a column table: a second way is one the
// static rules, --describe and the screenshots read differently.
TEST_F(ModulosVazio, CadaItemECampoDeUmProcessoPeloIdioma)
{
    QStringList problemas;
    int processos = 0;
    for (const QString &classe : Nutilform::ClassesRegistradas()) {
        if (!dynamic_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)))
            continue;
        TnDMPtr dm;
        try {
            dm = Nutilform::CriarDMNovo(classe);
        } catch (const EnErro &) {
            continue; // an abstract base
        }
        ++processos;
        problemas << ForaDoIdioma(classe, *static_cast<TnDMPowerParam *>(dm.get()));
    }
    EXPECT_GE(processos, 20);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ModulosVazio, CadaItemOuCampoForaDoIdiomaEApanhado)
{
    const struct {
        const char *nome;
        QList<TnParametro> extra;
        std::function<void(TProcessoPlantado &)> abrir;
        const char *esperado;
    } casos[] = {
        {"só padrões", {}, [](TProcessoPlantado &p) { p.Trabalho()->CreateDataSet(); }, ""},
        {"entrada montada à mão",
         {{.Alias = QStringLiteral("pConta"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CONTACTB")}},
         nullptr,
         "TProcessoPlantado: pConta"},
        {"entrada de texto montada à mão",
         {{.Alias = QStringLiteral("pNota"), .Caption = QStringLiteral("Nota")}},
         nullptr,
         "TProcessoPlantado: pNota"},
        {"item somado ao painel",
         {},
         [](TProcessoPlantado &p) { p.npqPowerParam->Add(QStringLiteral("pExtra"), QStringLiteral("Extra")); },
         "TProcessoPlantado: pExtra"},
        {"campo somado a um resultado",
         {},
         [](TProcessoPlantado &p) {
             auto *ds = qobject_cast<TnClientDataSet *>(p.Objetos(QStringLiteral("cdsResultado")));
             ds->Close();
             ds->AddField(QStringLiteral("EXTRA"), ftFloat);
         },
         "TProcessoPlantado: cdsResultado.EXTRA"},
        {"campo somado a uma tabela de colunas",
         {},
         [](TProcessoPlantado &p) { p.Trabalho()->AddField(QStringLiteral("NOME"), ftString, 40); },
         "TProcessoPlantado: cdsTrabalho.NOME"},
        {"campos das definições",
         {},
         [](TProcessoPlantado &p) {
             auto *ds = new TnClientDataSet(&p);
             ds->setObjectName(QStringLiteral("cdsDefinicoes"));
             ds->FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
             ds->CreateDataSet();
         },
         "TProcessoPlantado: cdsDefinicoes.VALOR"},
        {"campo de consulta somado à mão",
         {},
         [](TProcessoPlantado &p) {
             TnField *f = p.Trabalho()->AddField(QStringLiteral("NOMEBEM"), ftString, 40, fkLookup);
             f->LookupDataSet = qobject_cast<TnClientDataSet *>(p.Objetos(QStringLiteral("cdsResultado")));
         },
         "TProcessoPlantado: cdsTrabalho.NOMEBEM"},
    };
    for (const auto &c : casos) {
        TProcessoPlantado processo(
            {.Caption = QStringLiteral("Plantado"),
             .Parametros = QList<TnParametro>{Nparametros::Empresa({}),
                                              Nparametros::Codigo({}, {.Alias = QStringLiteral("pGrupo"),
                                                                       .Dicionario = QStringLiteral("CODIGOGRUPO")}),
                                              Nparametros::Texto({}, {.Alias = QStringLiteral("pFiltro"),
                                                                      .Caption = QStringLiteral("Filtro")})} +
                           c.extra,
             .Resultados = {{.Nome = QStringLiteral("cdsResultado"),
                             .Colunas = {Ncolunas::Coluna("CODIGOBEM", ftLargeint, "Bem"),
                                         Ncolunas::Oculta("VALOR", ftFloat)}}}},
            c.abrir);
        EXPECT_EQ(ForaDoIdioma(QStringLiteral("TProcessoPlantado"), processo).join(QLatin1Char('|')).toStdString(),
                  c.esperado)
            << c.nome;
    }
}

namespace {

// The module folders, with the services and the schema below them; every
// production folder, framework/ and apps/ included.
const QStringList PastasDosModulos = {
    QStringLiteral("register"),    QStringLiteral("movements"), QStringLiteral("queries"),
    QStringLiteral("gridqueries"), QStringLiteral("services"),  QStringLiteral("legacy"),
    QStringLiteral("schema"),      QStringLiteral("settings"),  QStringLiteral("shell")};
const QStringList PastasDeProducao =
    QStringList{QStringLiteral("framework"), QStringLiteral("apps")} + PastasDosModulos;

// The production sources of the folders given (tests/ and benchmarks/ left
// out): each file's path from the root and its text.
QList<QPair<QString, QString>> Fontes(const QStringList &pastas)
{
    // The tests run in their folder's sources.
    const QString raiz = QStringLiteral("../../");
    QList<QPair<QString, QString>> r;
    for (const QString &pasta : pastas) {
        QDirIterator it(raiz + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            const QString relativo = caminho.mid(raiz.size());
            if (relativo.contains(QLatin1String("/tests/")) || relativo.contains(QLatin1String("/benchmarks/")))
                continue;
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly))
                ADD_FAILURE() << caminho.toStdString();
            r << qMakePair(relativo, QString::fromUtf8(f.readAll()));
        }
    }
    return r;
}

// Where a catch clause takes std::exception, in any spelling of const and
// reference (a clause may run over lines).
QList<qsizetype> CapturasDeStdException(const QString &texto)
{
    static const QRegularExpression clausula(
        QStringLiteral(R"(\bcatch\s*\(\s*(?:(?:const|volatile)\s+)*(?:::\s*)?std\s*::\s*exception\b)"));
    QList<qsizetype> r;
    for (auto it = clausula.globalMatch(texto); it.hasNext();)
        r << it.next().capturedStart();
    return r;
}

} // namespace

TEST(Fontes, ACapturaDeStdExceptionEReconhecidaEmQualquerGrafia)
{
    const struct {
        const char *texto;
        bool captura;
    } casos[] = {
        {"} catch (const std::exception &e) {", true},
        {"} catch (std::exception const &e) {", true},
        {"} catch(const std::exception&) {", true},
        {"} catch (std::exception &e) {", true},
        {"} catch (std::exception e) {", true},
        {"} catch (const ::std::exception &e) {", true},
        {"} catch (\n    const std::exception &e) {", true},
        {"} catch (...) {", false},
        {"} catch (const EnErro &e) {", false},
        {"std::exception_ptr abortado = std::current_exception();", false},
        {"class EAbort : public std::exception {", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(!CapturasDeStdException(QString::fromUtf8(c.texto)).isEmpty(), c.captura) << c.texto;
}

// Modules and services handle errors through RelancarComContexto or TextoDoErro
// (Abort.h), which let the silent abort through: a catch of std::exception turns
// it into an error.
TEST(Fontes, ModulosEServicosNaoCapturamStdException)
{
    QStringList problemas;
    int arquivos = 0;
    for (const auto &[relativo, texto] : Fontes(PastasDosModulos)) {
        ++arquivos;
        for (const qsizetype posicao : CapturasDeStdException(texto))
            problemas << relativo + QLatin1Char(':') + QString::number(texto.left(posicao).count(QLatin1Char('\n')) + 1);
    }
    EXPECT_GT(arquivos, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

namespace {

// The source with its comments blanked (line breaks kept), string and
// character literals left as they are.
QString SemComentarios(const QString &fonte)
{
    QString r = fonte;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (r.mid(i, 2) == QLatin1String("//")) {
            for (; i < r.size() && r.at(i) != QLatin1Char('\n'); ++i)
                r[i] = QLatin1Char(' ');
        } else if (r.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = r.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype ate = fim < 0 ? r.size() : fim + 2;
            for (; i < ate; ++i)
                if (r.at(i) != QLatin1Char('\n'))
                    r[i] = QLatin1Char(' ');
            --i;
        } else if (c == QLatin1Char('"') && i > 0 && r.at(i - 1) == QLatin1Char('R')) {
            const qsizetype abre = r.indexOf(QLatin1Char('('), i);
            const QString fecha = QLatin1Char(')') + r.mid(i + 1, abre - i - 1) + QLatin1Char('"');
            const qsizetype fim = r.indexOf(fecha, abre);
            i = fim < 0 ? r.size() : fim + fecha.size() - 1;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && r.at(i - 1).isLetterOrNumber()))) {
            qsizetype fim = i + 1;
            for (; fim < r.size() && r.at(fim) != c && r.at(fim) != QLatin1Char('\n'); ++fim)
                if (r.at(fim) == QLatin1Char('\\'))
                    ++fim;
            i = fim;
        }
    }
    return r;
}

// The rules the sources are swept for: a pattern over the code (comments
// left out) and whether it holds for every production folder or for the
// module folders (services/ and schema/ with them) only.
struct TRegraFonte {
    const char *nome;
    QRegularExpression padrao;
    bool todaProducao;
    // Not where the match stands in the entry a standard of Nparametros
    // completes (Nparametros::Empresa(&membro, {...})): the standard declared it.
    bool foraDoPadrao = false;
};

// Whether the position stands inside the entry given to a standard of
// Nparametros: the innermost brace open there follows "Nparametros::X(membro,".
bool NaEntradaDeUmPadrao(const QString &codigo, qsizetype posicao)
{
    int nivel = 0;
    for (qsizetype i = posicao - 1; i >= 0; --i) {
        const QChar c = codigo.at(i);
        if (c == QLatin1Char('}'))
            ++nivel;
        else if (c == QLatin1Char('{') && nivel-- == 0) {
            static const QRegularExpression padrao(QStringLiteral(R"(Nparametros\s*::\s*\w+\s*\([^(){};]*,\s*$)"));
            return padrao.match(codigo.left(i)).hasMatch();
        }
    }
    return false;
}

const QList<TRegraFonte> &RegrasDasFontes()
{
    static const QList<TRegraFonte> regras = {
        // Production code runs on its caller's thread and starts no thread of
        // its own: a thread, a pool, an object moved to another thread, a task.
        // A pause of the caller's thread (QThread::msleep) starts none.
        {"threads",
         QRegularExpression(
             QStringLiteral(
                 R"(^(?!\s*#\s*include).*?(\bQThread\b(?!\s*::\s*(?:msleep|usleep|sleep)\b)|\bQThreadPool\b|)"
                 R"(\bmoveToThread\b|\bstd\s*::\s*j?thread\b|\bstd\s*::\s*async\b|\bQtConcurrent\b|\bpthread_create\b))"),
             QRegularExpression::MultilineOption),
         true},
        // The one company a run works on is declared through
        // Nparametros::Empresa, which marks it as the run's company (vexa-job
        // fills or checks it with --company); several at once through
        // Nparametros::Empresas. A company parameter or that mark written by
        // hand, in any spelling of the text, is a second way.
        {"empresa",
         QRegularExpression(QStringLiteral(R"(\.Alias\s*=[^,;{}]*"pCodigoEmpresa"|\.EmpresaDaExecucao\s*=(?!=))")),
         false},
        // Several codes of a lookup at once are declared through
        // Nparametros::Selecao (or Filiais, Bens, Empresas), which the
        // process's own entry completes; a lookup entry or a panel item marked
        // as several at once by hand is a second way.
        {"selecao", QRegularExpression(QStringLiteral(R"((?:\.|->)\s*MultiplaSelecao\s*=(?!=))")), false, true},
        // A choice, a ticked list, a whole number, an amount, a yes/no and a
        // month are declared through their standards (Nparametros::Escolha,
        // EscolhaMultipla, Inteiro, Numero, SimNao, MesAno); an entry or an
        // item that names its kind by hand, in whatever order or by
        // assignment, is a second way.
        {"tipo",
         QRegularExpression(QStringLiteral(
             R"((?:\.|->)\s*Tipo\s*=(?!=)\s*TnTipoParam\s*::\s*(?:Combo|CheckList|Inteiro|Numero|SimNao|MesAno)\b)")),
         false, true},
        // A dataset's fields are declared as a column table
        // (TnColunaResultado: a process's .Resultados, or
        // TnClientDataSet::DefinirColunas for any other dataset), which states
        // name, type, size, label, format and visibility in one place; a field
        // added one call at a time is a second way.
        {"campos", QRegularExpression(QStringLiteral(R"(\bAddField\s*\()")), false},
        // An item a process makes required after its declaration declares the
        // condition (TnRequeridoQuando), which vexa-job's --describe prints in
        // words and the panel asks; a requirement switched by hand, or by an
        // expression over the panel's values, is one --describe cannot tell.
        {"obrigatoriedade", QRegularExpression(QStringLiteral(R"(\b(?:SetRequired|SetExpressaoRequired)\s*\()")),
         false},
        // A panel item is declared through a standard of Nparametros, which
        // marks the entry as its own (the runtime sweep fails on an item
        // without the mark); module code that names the mark copies it onto
        // an entry of its own.
        {"marca", QRegularExpression(QStringLiteral(R"(\b(?:DoPadrao|TnMarcaPadrao|TnMarcador)\b)")), false},
    };
    return regras;
}

// The rules a source breaks: "rule line text" each time.
QStringList DesviosDaFonte(const QString &texto, bool pastaDeModulo)
{
    const QString codigo = SemComentarios(texto);
    QStringList r;
    for (const TRegraFonte &regra : RegrasDasFontes()) {
        if (!regra.todaProducao && !pastaDeModulo)
            continue;
        for (auto m = regra.padrao.globalMatch(codigo); m.hasNext();) {
            const QRegularExpressionMatch achado = m.next();
            if (regra.foraDoPadrao && NaEntradaDeUmPadrao(codigo, achado.capturedStart()))
                continue;
            r << QLatin1String(regra.nome) + QLatin1Char(' ')
                     + QString::number(codigo.left(achado.capturedStart()).count(QLatin1Char('\n')) + 1)
                     + QLatin1Char(' ') + achado.captured().trimmed();
        }
    }
    return r;
}

// The module folder a source belongs to (each folder of legacy/ its own);
// empty for the folders below them (services/, framework/, schema/) and the
// programs.
QString PastaDeModulo(const QString &relativo)
{
    const QStringList partes = relativo.split(QLatin1Char('/'));
    static const QStringList modulos = {QStringLiteral("shell"),       QStringLiteral("settings"),
                                        QStringLiteral("register"),    QStringLiteral("movements"),
                                        QStringLiteral("queries"),     QStringLiteral("gridqueries")};
    if (modulos.contains(partes.first()))
        return partes.first();
    if (partes.first() == QLatin1String("legacy") && partes.size() > 2)
        return partes.at(0) + QLatin1Char('/') + partes.at(1);
    return {};
}

// Each include of a module folder's source that names a header of another
// module folder (and none of its own): "file:line header".
QStringList IncludesEntrePastasDeModulo(const QList<QPair<QString, QString>> &fontes)
{
    QHash<QString, QSet<QString>> pastasDoCabecalho;
    for (const auto &[relativo, texto] : fontes)
        if (relativo.endsWith(QLatin1String(".h")))
            pastasDoCabecalho[relativo.section(QLatin1Char('/'), -1)] << PastaDeModulo(relativo);
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QStringList r;
    for (const auto &[relativo, texto] : fontes) {
        const QString pasta = PastaDeModulo(relativo);
        if (pasta.isEmpty())
            continue;
        const QString codigo = SemComentarios(texto);
        for (auto m = include.globalMatch(codigo); m.hasNext();) {
            const QRegularExpressionMatch achado = m.next();
            const QSet<QString> pastas = pastasDoCabecalho.value(achado.captured(1).section(QLatin1Char('/'), -1));
            if (pastas.contains(pasta))
                continue;
            for (const QString &outra : pastas)
                if (!outra.isEmpty()) {
                    r << relativo + QLatin1Char(':')
                             + QString::number(codigo.left(achado.capturedStart()).count(QLatin1Char('\n')) + 1)
                             + QLatin1Char(' ') + achado.captured(1);
                    break;
                }
        }
    }
    return r;
}

} // namespace

TEST(Fontes, CadaDesvioPlantadoEApanhado)
{
    const struct {
        const char *texto;
        const char *regra; // empty: none
        bool pastaDeModulo = true;
    } casos[] = {
        {"auto *t = new QThread; t->start();", "threads"},
        {"QThreadPool::globalInstance()->start(tarefa);", "threads"},
        {"objeto->moveToThread(outra);", "threads"},
        {"std::thread t([] {}); t.join();", "threads"},
        {"std::jthread t([] {});", "threads"},
        {"auto f = std::async(std::launch::async, calcular);", "threads"},
        {"QtConcurrent::run(calcular);", "threads"},
        {"class TTrabalho : public QThread {", "threads"},
        {"auto *t = new QThread;", "threads", false},
        {"QThreadPool::globalInstance()->start(tarefa);", "threads", false},
        {"#include <QThread>\nQThread::msleep(1);", ""},
        {"#include <QThreadPool>", ""},
        {"// a QThread would not help here", ""},
        {"ds->AddField(QStringLiteral(\"VALOR\"), ftFloat);", "campos"},
        {"ds->AddField (QStringLiteral(\"VALOR\"), ftFloat);", "campos"},
        {"ds->AddField\n    (QStringLiteral(\"VALOR\"), ftFloat);", "campos"},
        {"ds->AddField(QStringLiteral(\"VALOR\"), ftFloat);", "", false},
        {"ds->AddFieldLookup(ds, nome, chave);", ""},
        {"{.Alias = QStringLiteral(\"pCodigoEmpresa\"), .Tipo = TnTipoParam::Lookup}", "empresa"},
        {"{.Alias = QString(\"pCodigoEmpresa\"), .Tipo = TnTipoParam::Lookup}", "empresa"},
        {"{.Alias = u\"pCodigoEmpresa\"_s, .Tipo = TnTipoParam::Lookup}", "empresa"},
        {"{.Alias = QLatin1String(\"pCodigoEmpresa\")}", "empresa"},
        {"p.EmpresaDaExecucao = true;", "empresa"},
        {"Param(QStringLiteral(\"pCodigoEmpresa\"))->SetAsString(codigo);", ""},
        {"if (p.EmpresaDaExecucao == true)", ""},
        {"{.Alias = QStringLiteral(\"pCodigoBem\"), .Tipo = TnTipoParam::Lookup, .MultiplaSelecao = true}", "selecao"},
        {"item->MultiplaSelecao = true;", "selecao"},
        {"if (item->MultiplaSelecao == true)", ""},
        {"Nparametros::Empresa(&p.pCodigoEmpresa, {.Requerido = false, .MultiplaSelecao = true})", ""},
        {"{.Alias = QStringLiteral(\"pTipo\"), .Tipo = TnTipoParam::Combo}", "tipo"},
        {"{.Caption = QStringLiteral(\"Tipo\"), .Tipo = TnTipoParam::Combo}", "tipo"},
        {"{.Tipo = TnTipoParam::CheckList, .Alias = QStringLiteral(\"pTipos\")}", "tipo"},
        {"TnParametro p;\np.Tipo = TnTipoParam::Inteiro;", "tipo"},
        {"item->Tipo = TnTipoParam::SimNao;", "tipo"},
        {"if (item->Tipo == TnTipoParam::Combo)", ""},
        {"Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Tipo = TnTipoParam::Inteiro, .Requerido = false})", ""},
        {"{Nparametros::Bem(&FBem), {.Caption = QStringLiteral(\"Tipo\"), .Tipo = TnTipoParam::Combo}}", "tipo"},
        {"{.Nome = QStringLiteral(\"VALOR\"), .Tipo = ftFloat}", ""},
        {"{.Alias = QStringLiteral(\"pConta\"), .DoPadrao = Nparametros::Codigo({}, {}).DoPadrao}", "marca"},
        {"TnParametro p = {.Alias = QStringLiteral(\"pConta\")};\np.DoPadrao = q.DoPadrao;", "marca"},
        {"TnMarcaPadrao marca;", "marca"},
        {"p.DoPadrao = q.DoPadrao;", "", false},
    };
    for (const auto &c : casos) {
        const QStringList desvios = DesviosDaFonte(QString::fromUtf8(c.texto), c.pastaDeModulo);
        EXPECT_EQ(desvios.isEmpty() ? std::string() : desvios.first().section(QLatin1Char(' '), 0, 0).toStdString(),
                  c.regra)
            << c.texto;
    }

    const QList<QPair<QString, QString>> fontes = {
        {QStringLiteral("queries/VexaConsulta.cpp"),
         QStringLiteral("#include \"VexaComum.h\"\n#include \"TnParametro.h\"\n#include \"VexaParametrosMovimento.h\"\n")},
        {QStringLiteral("queries/VexaComum.h"), QString()},
        {QStringLiteral("movements/VexaParametrosMovimento.h"), QString()},
        {QStringLiteral("legacy/depreciation/VexaCalculo.cpp"), QStringLiteral("#include \"VexaItens.h\"\n")},
        {QStringLiteral("legacy/items/VexaItens.h"), QString()},
        {QStringLiteral("legacy/items/VexaItens.cpp"), QStringLiteral("#include \"VexaItens.h\"\n")},
        {QStringLiteral("services/posting/VexaServico.cpp"), QStringLiteral("#include \"VexaComum.h\"\n")},
        {QStringLiteral("framework/process/TnParametro.h"), QString()},
    };
    EXPECT_EQ(IncludesEntrePastasDeModulo(fontes).join(QLatin1Char('|')).toStdString(),
              "queries/VexaConsulta.cpp:3 VexaParametrosMovimento.h|legacy/depreciation/VexaCalculo.cpp:1 VexaItens.h");
}

namespace {

// Where the production sources break one rule: "file:rule line text" each time.
QString DesviosNaProducao(const char *nome)
{
    QStringList problemas;
    int arquivos = 0;
    for (const auto &[relativo, texto] : Fontes(PastasDeProducao)) {
        ++arquivos;
        const bool pastaDeModulo = !relativo.startsWith(QLatin1String("framework/")) &&
                                   !relativo.startsWith(QLatin1String("apps/"));
        for (const QString &desvio : DesviosDaFonte(texto, pastaDeModulo))
            if (desvio.section(QLatin1Char(' '), 0, 0) == QLatin1String(nome))
                problemas << relativo + QLatin1Char(':') + desvio;
    }
    EXPECT_GT(arquivos, 300);
    return problemas.join(QLatin1Char('\n'));
}

} // namespace

TEST(Fontes, ModulosNaoIniciamThreads)
{
    EXPECT_EQ(DesviosNaProducao("threads").toStdString(), "");
}

TEST(Fontes, ParametroDeEmpresaPeloPadrao)
{
    EXPECT_EQ(DesviosNaProducao("empresa").toStdString(), "");
}

TEST(Fontes, SelecaoMultiplaPeloPadrao)
{
    EXPECT_EQ(DesviosNaProducao("selecao").toStdString(), "");
}

TEST(Fontes, TiposDeParametroPeloPadrao)
{
    EXPECT_EQ(DesviosNaProducao("tipo").toStdString(), "");
}

TEST(Fontes, ModulosDeclaramOsCamposComoTabelaDeColunas)
{
    EXPECT_EQ(DesviosNaProducao("campos").toStdString(), "");
}

TEST(Fontes, MarcaDoPadraoSoNosPadroes)
{
    EXPECT_EQ(DesviosNaProducao("marca").toStdString(), "");
}

TEST(Fontes, ObrigatoriedadeCondicionalPelaDeclaracao)
{
    EXPECT_EQ(DesviosNaProducao("obrigatoriedade").toStdString(), "");
}

// A module folder includes no header of another module folder: what two of
// them share lives below them, in services/.
TEST(Fontes, PastasDeModuloNaoIncluemCabecalhosUmasDasOutras)
{
    EXPECT_EQ(IncludesEntrePastasDeModulo(Fontes(PastasDeProducao)).join(QLatin1Char('\n')).toStdString(), "");
}

namespace {

// The string literals of a C++ source, each with the line it starts on;
// comments, character literals and the names of included headers left out.
QList<QPair<int, QString>> LiteraisDeTexto(const QString &fonte)
{
    QList<QPair<int, QString>> r;
    int linha = 1;
    const auto avancar = [&](qsizetype de, qsizetype ate) {
        linha += int(QStringView(fonte).mid(de, ate - de).count(QLatin1Char('\n')));
    };
    const auto identificador = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < fonte.size(); ++i) {
        const QChar c = fonte.at(i);
        qsizetype fim = -1;
        if (c == QLatin1Char('\n')) {
            ++linha;
            continue;
        }
        if (fonte.mid(i, 2) == QLatin1String("//") || fonte.mid(i, 8) == QLatin1String("#include")) {
            fim = fonte.indexOf(QLatin1Char('\n'), i);
            i = (fim < 0 ? fonte.size() : fim) - 1;
            continue;
        }
        if (fonte.mid(i, 2) == QLatin1String("/*")) {
            fim = fonte.indexOf(QLatin1String("*/"), i + 2);
            fim = fim < 0 ? fonte.size() : fim + 2;
        } else if (c == QLatin1Char('\'') && !(i > 0 && fonte.at(i - 1).isDigit())) {
            for (fim = i + 1; fim < fonte.size() && fonte.at(fim) != QLatin1Char('\''); ++fim)
                if (fonte.at(fim) == QLatin1Char('\\'))
                    ++fim;
            ++fim;
        } else if (c == QLatin1Char('"') && i > 0 && fonte.at(i - 1) == QLatin1Char('R') &&
                   !(i > 1 && identificador(fonte.at(i - 2)) && fonte.at(i - 2) != QLatin1Char('8') &&
                     fonte.at(i - 2) != QLatin1Char('u') && fonte.at(i - 2) != QLatin1Char('U') &&
                     fonte.at(i - 2) != QLatin1Char('L'))) {
            const qsizetype abre = fonte.indexOf(QLatin1Char('('), i);
            const QString fecha = QLatin1Char(')') + fonte.mid(i + 1, abre - i - 1) + QLatin1Char('"');
            fim = fonte.indexOf(fecha, abre);
            r << qMakePair(linha, fonte.mid(abre + 1, fim - abre - 1));
            fim += fecha.size();
        } else if (c == QLatin1Char('"')) {
            for (fim = i + 1; fim < fonte.size() && fonte.at(fim) != QLatin1Char('"'); ++fim)
                if (fonte.at(fim) == QLatin1Char('\\'))
                    ++fim;
            r << qMakePair(linha, fonte.mid(i + 1, fim - i - 1));
            ++fim;
        } else {
            continue;
        }
        avancar(i, fim);
        i = fim - 1;
    }
    return r;
}

} // namespace

TEST(Fontes, OsLiteraisDeTextoSaoLidosSemComentariosNemCabecalhos)
{
    const QString fonte = QStringLiteral("#include \"TVexaA.h\"\n"
                                         "// \"TVexaB\"\n"
                                         "/* \"TVexaC\"\n */ f(\"TVexaD\", '\"', \"a\\\"b\");\n"
                                         "g(R\"x(TVexaE \"q\")x\"); int n = 1'000; h(\"TVexaF\");\n");
    QStringList lidos;
    for (const auto &[linha, texto] : LiteraisDeTexto(fonte))
        lidos << QString::number(linha) + QLatin1Char(' ') + texto;
    EXPECT_EQ(lidos.join(QLatin1Char('|')).toStdString(), R"(4 TVexaD|4 a\"b|5 TVexaE "q"|5 TVexaF)");
}

// A class named in a string (a menu's module, a form, a detail, a module to
// refresh) is found by name at run time: a name that no package registers,
// as a module, a module's form or a process's form, fails only when reached.
TEST(Fontes, CadaClasseNomeadaEmTextoEstaRegistrada)
{
    VexaTest::CarregarPacotesConstruidos(VexaPacotes());
    const QRegularExpression nome(QStringLiteral(R"(\bTVexa\w+)"));
    QStringList problemas;
    int nomes = 0;
    for (const auto &[relativo, fonte] : Fontes(PastasDosModulos))
        for (const auto &[linha, texto] : LiteraisDeTexto(fonte))
            for (auto m = nome.globalMatch(texto); m.hasNext();) {
                const QString classe = m.next().captured();
                ++nomes;
                if (!Nutilform::ClasseRegistrada(classe) && !Nutilformqt::ClasseFormRegistrada(classe) &&
                    !Nutilformprocesso::ClasseFormProcessoRegistrada(classe))
                    problemas << QStringLiteral("%1:%2: %3").arg(relativo).arg(linha).arg(classe);
            }
    EXPECT_GT(nomes, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

namespace {

// The aliases a module source sets on the processes it drives, each checked
// against the processes the source names: a process created by class name
// (a name in one of the source's texts) takes its inputs by alias, and an
// alias that none of them declares fails only when the run reaches it. The
// aliases read are those given as text to ->Param or ->Find and those paired
// with a value ({"pAlias", valor}, as the screenshots give them); the source's
// own processes count as named. "file:line alias" each.
QStringList AliasesForaDaDeclaracao(const QList<QPair<QString, QString>> &fontes,
                                    const std::function<bool(const QString &)> &processo,
                                    const std::function<bool(const QString &, const QString &)> &declarado)
{
    static const QRegularExpression nome(QStringLiteral(R"(\bTVexa\w+)"));
    static const QRegularExpression proprio(QStringLiteral(R"(\b(TVexa\w+)::\1\s*\()"));
    static const QRegularExpression alias(QStringLiteral(
        R"x((?:->|\.)\s*(?:Param|Find)\s*\(\s*(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?u?"(\w+)"|)x"
        R"x(\{\s*"(p[A-Z]\w*)"\s*,)x"));
    QStringList r;
    for (const auto &[relativo, fonte] : fontes) {
        QSet<QString> classes;
        for (const auto &[linha, texto] : LiteraisDeTexto(fonte))
            for (auto m = nome.globalMatch(texto); m.hasNext();)
                if (const QString c = m.next().captured(); processo(c))
                    classes << c;
        // A source that drives no process by name sets aliases on its own.
        if (classes.isEmpty())
            continue;
        const QString codigo = SemComentarios(fonte);
        for (auto m = proprio.globalMatch(codigo); m.hasNext();)
            if (const QString c = m.next().captured(1); processo(c))
                classes << c;
        for (auto m = alias.globalMatch(codigo); m.hasNext();) {
            const QRegularExpressionMatch achado = m.next();
            const QString a = achado.captured(1).isEmpty() ? achado.captured(2) : achado.captured(1);
            if (std::none_of(classes.begin(), classes.end(), [&](const QString &c) { return declarado(c, a); }))
                r << relativo + QLatin1Char(':')
                         + QString::number(codigo.left(achado.capturedStart()).count(QLatin1Char('\n')) + 1)
                         + QLatin1Char(' ') + a;
        }
    }
    return r;
}

} // namespace

TEST(Fontes, AliasQueNenhumProcessoNomeadoDeclaraEApanhado)
{
    const QHash<QString, QStringList> declaracoes = {
        {QStringLiteral("TVexaDPBaixar"), {QStringLiteral("pCodigoBem"), QStringLiteral("pDataBaixa")}},
        {QStringLiteral("TVexaDPTransferir"), {QStringLiteral("pCodigoEstab")}},
        {QStringLiteral("TVexaDPLote"), {QStringLiteral("pArquivo")}},
    };
    const auto processo = [&](const QString &c) { return declaracoes.contains(c); };
    const auto declarado = [&](const QString &c, const QString &a) {
        return declaracoes.value(c).contains(a, Qt::CaseInsensitive);
    };
    const QList<QPair<QString, QString>> fontes = {
        {QStringLiteral("movements/VexaLote.cpp"),
         QStringLiteral("TVexaDPLote::TVexaDPLote() {}\n"
                        "auto baixa = Nutilform::CriarDMNovo(QStringLiteral(\"TVexaDPBaixar\"));\n"
                        "baixa->Param(QStringLiteral(\"pCodigobem\"))->SetAsInteger(1);\n"
                        "baixa->Param(QStringLiteral(\"pDataBaixaa\"))->SetAsDate(data);\n"
                        "auto t = Nutilform::CriarDMNovo(u\"TVexaDPTransferir\"_s);\n"
                        "t->Param(u\"pCodigoEstab\"_s)->SetAsString(filial);\n"
                        "t->Find(QLatin1String(\"pContaCtb\"));\n"
                        "painel->Param(QStringLiteral(\"pArquivo\"))->SetAsString(caminho);\n"
                        "// baixa->Param(QStringLiteral(\"pComentado\"))\n")},
        {QStringLiteral("movements/VexaBaixar_Foto.cpp"),
         QStringLiteral("f.Processo(\"TVexaDPBaixar\", {{\"pCodigoBem\", \"1\"}, {\"pDataBiaxa\", \"01/2026\"}}, "
                        "\"baixa.png\", 900, 600);\n")},
        {QStringLiteral("movements/VexaSemProcesso.cpp"),
         QStringLiteral("Param(QStringLiteral(\"pQualquer\"))->SetAsString(texto);\n")},
    };
    EXPECT_EQ(AliasesForaDaDeclaracao(fontes, processo, declarado).join(QLatin1Char('|')).toStdString(),
              "movements/VexaLote.cpp:4 pDataBaixaa|movements/VexaLote.cpp:7 pContaCtb|"
              "movements/VexaBaixar_Foto.cpp:1 pDataBiaxa");
}

// Every alias a module source sets on a process it drives by class name is
// an item of that process's panel.
TEST_F(ModulosVazio, CadaAliasDadoAUmProcessoPeloNomeEDeclarado)
{
    // Each process named, created once (none for a name of another kind).
    std::map<QString, TnDMPtr> criados;
    const auto processo = [&](const QString &classe) {
        auto it = criados.find(classe);
        if (it == criados.end()) {
            TnDMPtr dm;
            if (dynamic_cast<const TnDMPowerParam *>(Nutilform::ClasseModelo(classe)))
                try {
                    dm = Nutilform::CriarDMNovo(classe);
                } catch (const EnErro &) {
                }
            it = criados.emplace(classe, std::move(dm)).first;
        }
        return it->second != nullptr;
    };
    const auto declarado = [&](const QString &classe, const QString &alias) {
        return static_cast<TnDMPowerParam *>(criados.at(classe).get())->npqPowerParam->Find(alias) != nullptr;
    };
    EXPECT_EQ(
        AliasesForaDaDeclaracao(Fontes(PastasDosModulos), processo, declarado).join(QLatin1Char('\n')).toStdString(),
        "");
}

// On the demo, for each of its companies chosen: a module limited by the
// company reads only that company's rows (a statement of its own without the
// column is refused when opened), and a custom query over each table of the
// designer's catalogue is held to it too (by the company of the row, or of
// the asset, configuration or allocation it belongs to).
TEST_F(ModulosDemo, ModuloLimitadoPelaEmpresaLeSoAEmpresaEscolhida)
{
    // The company of every row a query's row may belong to, by its column.
    QHash<QString, QHash<qint64, qint64>> donos;
    for (const auto &[coluna, tabela] : {std::pair{"CODIGOBEM", "PATBEM"}, std::pair{"CODIGOCFGBEM", "PATCFGBEM"},
                                         std::pair{"CODIGOBEMCONTACONTABIL", "PATBEMCONTACONTABIL"}})
        for (const QVariantList &l :
             Nutildb::ConsultarSQL(QStringLiteral("select %1, CODIGOEMPRESA from %2").arg(coluna, tabela)).Linhas)
            donos[QLatin1String(coluna)].insert(l.at(0).toLongLong(), l.at(1).toLongLong());
    const auto empresaDe = [&](const QString &coluna, const QVariant &valor) {
        return coluna == QLatin1String("CODIGOEMPRESA") ? valor.toLongLong()
                                                         : donos.value(coluna).value(valor.toLongLong(), -1);
    };

    auto *designer = qobject_cast<TnDPConfiguradorConsultaPersonalizada *>(
        Nutilform::CriarDM(QStringLiteral("TVexaDPConfiguradorConsultaPersonalizada")));
    ASSERT_NE(designer, nullptr);
    designer->AntesConfigurar(nullptr);
    designer->DepoisConfigurar(nullptr);
    TnFormConfigConsulta &form = *designer->AFormConfig;

    QStringList problemas;
    int linhasModulos = 0, linhasConsultas = 0;
    const QList<QVariantList> empresas =
        Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from EMPRESA order by 1")).Linhas;
    ASSERT_GE(empresas.size(), 2);
    for (const QVariantList &e : empresas) {
        const qint64 empresa = e.first().toLongLong();
        Selecao().SetCodigoEmpresa(int(empresa));
        // Counts a row: a problem when of another company.
        const auto conferir = [&](const QString &onde, qint64 daLinha) {
            if (daLinha == empresa)
                return true;
            problemas << QStringLiteral("empresa %1, %2: linha da empresa %3").arg(empresa).arg(onde).arg(daLinha);
            return false;
        };
        for (const QString &classe : ModulosDeTabela()) {
            if (!Nutildb::SepararCampos(Nutilform::ClasseModelo(classe)->PegarVerificaSelecao())
                     .contains(QLatin1String("CODIGOEMPRESA"), Qt::CaseInsensitive))
                continue;
            try {
                TnDMPtr dm = Nutilform::CriarDMNovo(classe);
                auto *modulo = static_cast<TnDMTabela *>(dm.get());
                modulo->Abrir();
                TnClientDataSet *ds = modulo->nClientDataSet();
                const TnField *f = ds->FindField(QStringLiteral("CODIGOEMPRESA"));
                if (!f)
                    problemas << classe + QStringLiteral(": abriu sem a coluna CODIGOEMPRESA");
                for (ds->First(); f && !ds->Eof() && conferir(classe, f->Value().toLongLong()); ds->Next())
                    ++linhasModulos;
            } catch (const EnErro &erro) {
                problemas << QStringLiteral("empresa %1, %2: %3").arg(empresa).arg(classe, erro.Mensagem());
            }
        }
        for (const TnGrupoCatalogoConsulta &g : form.Grupos())
            for (const TnEntradaCatalogoConsulta &entrada : g.Entradas) {
                const QStringList colunas = form.Colunas(entrada.Classe);
                QString coluna;
                for (const QString &c : {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOBEM"),
                                         QStringLiteral("CODIGOCFGBEM"), QStringLiteral("CODIGOBEMCONTACONTABIL")})
                    if (coluna.isEmpty() && colunas.contains(c, Qt::CaseInsensitive))
                        coluna = c;
                // A table of every company (persons, say).
                if (coluna.isEmpty())
                    continue;
                form.Definicao = TnDefinicaoConsulta{};
                form.Definicao.Nome = entrada.Classe;
                form.Definicao.Tabelas = {{entrada.Classe, entrada.Tipo, entrada.Visao}};
                form.Definicao.Colunas = {{0, coluna}};
                const QString onde = QStringLiteral("consulta de ") + entrada.Classe;
                try {
                    const TnSQLConsulta c = form.MontarSQL();
                    for (const QVariantList &l : Nutildb::ConsultarSQL(c.SQL, c.Valores).Linhas) {
                        if (!conferir(onde, empresaDe(coluna, l.first())))
                            break;
                        ++linhasConsultas;
                    }
                } catch (const EnErro &erro) {
                    problemas << QStringLiteral("empresa %1, %2: %3").arg(empresa).arg(onde, erro.Mensagem());
                }
            }
    }
    Selecao().SetCodigoEmpresa(1);
    EXPECT_GT(linhasModulos, 0);
    EXPECT_GT(linhasConsultas, 0);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// Every field of a register backed by a lookup, against the expected file:
// the lookup, the column and the condition its code is sought under on post
// (a code no row holds is refused naming the field). Each statement that
// seeks a code is built and run once, so that a key or a condition that is
// not the lookup's fails here rather than on a user's save.
TEST_F(ModulosVazio, CadaCampoDeCadastroComLookupBuscaSeuCodigoAoGravar)
{
    QStringList linhas, problemas;
    for (const QString &classe : ModulosDeTabela()) {
        if (static_cast<const TnDMTabela *>(Nutilform::ClasseModelo(classe))->PegarTipoObjeto() == 2)
            continue;
        try {
            TnDMPtr dm = Nutilform::CriarDMNovo(classe);
            auto *modulo = static_cast<TnDMTabela *>(dm.get());
            modulo->Abrir();
            TnClientDataSet *ds = modulo->nClientDataSet();
            for (int i = 0; i < ds->FieldCount(); ++i) {
                const TnField *f = ds->Fields(i);
                TnDMClientDataSet::TnLookupDoCampo lookup;
                if (!modulo->LookupDoCampo(f, lookup))
                    continue;
                linhas << QStringLiteral("%1.%2 (%3): %4.%5%6")
                              .arg(classe, f->FieldName().toUpper(), f->DisplayLabel(), lookup.Classe,
                                   lookup.Coluna.toUpper(),
                                   lookup.Condicao.isEmpty() ? QString() : QStringLiteral(" onde ") + lookup.Condicao);
                const bool numerico = f->DataType() == ftSmallint || f->DataType() == ftInteger
                                      || f->DataType() == ftLargeint;
                try {
                    Nlookup::Oferece(lookup.Classe, lookup.Coluna, numerico ? QVariant(qint64(-1)) : QVariant("?"), 1,
                                     lookup.Condicao);
                } catch (const std::exception &e) {
                    problemas << QStringLiteral("%1.%2: %3").arg(classe, f->FieldName(), QString::fromUtf8(e.what()));
                }
            }
        } catch (const std::exception &e) {
            problemas << classe + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
    linhas.sort();
    VexaTest::ConferirTexto(QStringLiteral("esperado/lookups-cadastros.txt"), linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}
