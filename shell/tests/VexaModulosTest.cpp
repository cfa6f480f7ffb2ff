// A sweep over the registry with every package of the programs loaded: each
// table module opens on an empty database and on the demo database, and every
// NOT NULL column of the catalogue is a required field unless its declaration
// says otherwise (a nullable column may still be required by a rule, such as
// the company's settings asking for plates or warranty dates); every process
// is declared as data and registered with VEXA_REGISTRAR_PROCESSO(Classe);
// every choice parameter of a process offers its choices.

#include "EnErro.h"
#include "Ncatalogo.h"
#include "Ndireito.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDMTabela.h"
#include "TnDeclaracaoProcesso.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>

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
// code that no sweep reads. The list names the processes being moved onto the
// declaration by their owners; an entry is removed once its class is declared.
TEST_F(ModulosVazio, CadaProcessoEDeclarado)
{
    const QStringList emMigracao = {
        QStringLiteral("TVexaDPApurarEncObjPat"),
        QStringLiteral("TVexaDPApurarEncObjCCusto"),
        QStringLiteral("TVexaDPApurarEncObjLFisico"),
    };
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
        const bool declarado = Nparametros::Declarado(classe);
        if (declarado && emMigracao.contains(classe, Qt::CaseInsensitive))
            problemas << classe + QStringLiteral(": declarado, retire-o da lista");
        else if (!declarado && !emMigracao.contains(classe, Qt::CaseInsensitive))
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

namespace {

// Each source file of the module and service folders (tests apart), by its
// path from the root and its text; gives how many were read.
int ParaCadaFonte(const std::function<void(const QString &relativo, const QByteArray &texto)> &ver)
{
    // The tests run in their folder's sources.
    const QString raiz = QStringLiteral("../../");
    int arquivos = 0;
    for (const char *pasta : {"register", "movements", "queries", "gridqueries", "services", "legacy", "schema",
                              "settings", "shell"}) {
        QDirIterator it(raiz + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            const QString relativo = caminho.mid(raiz.size());
            if (relativo.contains(QLatin1String("/tests/")))
                continue;
            QFile f(caminho);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
            ++arquivos;
            ver(relativo, f.readAll());
        }
    }
    return arquivos;
}

} // namespace

// Modules and services handle errors through RelancarComContexto or TextoDoErro
// (Abort.h), which let the silent abort through: a catch of std::exception turns
// it into an error. The list names the files their owners are mending.
TEST(Fontes, ModulosEServicosNaoCapturamStdException)
{
    const QStringList emCorrecao = {
        QStringLiteral("movements/VexaDPIntegracaoAnualVandra_U.cpp"),
        QStringLiteral("legacy/depreciation/VexaDPApuracaoEncargos_U.cpp"),
        QStringLiteral("legacy/depreciation/VexaDPApurarEncargos_U.cpp"),
        QStringLiteral("legacy/depreciation/VexaDPEncerrarPeriodoExercSocial_U.cpp"),
    };
    QStringList problemas;
    const int arquivos = ParaCadaFonte([&](const QString &relativo, const QByteArray &fonte) {
        if (emCorrecao.contains(relativo))
            return;
        int linha = 0;
        for (const QByteArray &texto : fonte.split('\n')) {
            ++linha;
            if (texto.contains("catch (const std::exception"))
                problemas << relativo + QLatin1Char(':') + QString::number(linha);
        }
    });
    EXPECT_GT(arquivos, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}

// Module code runs on its caller's thread and starts no thread of its own.
TEST(Fontes, ModulosNaoIniciamThreads)
{
    const QRegularExpression inicio(QStringLiteral(
        "std::j?thread\\b|std::async\\b|QThread::create\\b|public\\s+QThread\\b|QtConcurrent::|pthread_create\\b"));
    QStringList problemas;
    const int arquivos = ParaCadaFonte([&](const QString &relativo, const QByteArray &fonte) {
        const QString texto = QString::fromUtf8(fonte);
        for (auto m = inicio.globalMatch(texto); m.hasNext();) {
            const QRegularExpressionMatch achado = m.next();
            problemas << relativo + QLatin1Char(':')
                             + QString::number(texto.left(achado.capturedStart()).count(QLatin1Char('\n')) + 1)
                             + QLatin1Char(' ') + achado.captured();
        }
    });
    EXPECT_GT(arquivos, 100);
    EXPECT_EQ(problemas.join(QLatin1Char('\n')).toStdString(), "");
}
