/*
 * Runs process classes by name as vexa-job does and turns their results into text for the kit's
 * expected-file checks. ConferirExecucao drives the flow. It makes a fresh output folder and
 * substitutes it for %SAIDA% in the parameters, then runs the class through ExecutarPorNome, which
 * settles who is logged in. It then checks execucao.txt, each named dataset through TextoDataSet,
 * and the output folder through ConferirPasta. ArvoreMenu renders the generated actions for menu
 * tests, and CarregarPacotesConstruidos loads only the packages present beside the test program.
 */
#include "VexaTestProcesso.h"

#include "Ndireito.h"
#include "Nmenu.h"
#include "Npacotes.h"
#include "Nprocesso.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaTestAmbiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace VexaTest {

// The first line holds the field names, then one line per record through Texto, with null fields
// printed as "null". A trailing newline is always added.
QString TextoDataSet(TnClientDataSet *ds)
{
    QStringList linhas, campos;
    for (int i = 0; i < ds->FieldCount(); ++i)
        campos << ds->Fields(i)->FieldName();
    linhas << campos.join(QLatin1Char('|'));
    // The scan leaves the cursor at Eof, so the record number is saved and restored, but only when
    // it was positive.
    const int atual = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList v;
        for (int i = 0; i < ds->FieldCount(); ++i)
            v << Texto(ds->Fields(i)->IsNull() ? QVariant() : ds->Fields(i)->AsVariant());
        linhas << v.join(QLatin1Char('|'));
    }
    if (atual > 0)
        ds->SetRecNo(atual);
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Nprocesso::TExecucaoPorNome ExecutarPorNome(const QString &classe, const TParametros &parametros, const QString &usuario)
{
    if (!usuario.isEmpty()) {
        // TSair's destructor logs out when the scope ends, after the result is built and also when
        // ExecutarPorNome throws.
        Ndireito::LoginLocal(usuario);
        struct TSair {
            ~TSair() { Ndireito::Logout(); }
        } sair;
        return Nprocesso::ExecutarPorNome(classe, parametros);
    }
    // The administrator object is built only when nobody is logged in. It lasts until the function
    // returns, so it spans the whole run, and an existing login is left alone.
    std::optional<Ndireito::TnAdministradorLocal> administrador;
    if (!Ndireito::UsuarioLogado())
        administrador.emplace();
    return Nprocesso::ExecutarPorNome(classe, parametros);
}

void ConferirExecucao(const QString &pastaEsperada, const QString &classe, const TParametros &parametros,
                      const QStringList &dataSets)
{
    // Each call gets a new UUID-named folder under the temporary folder, so a run compares only
    // what it wrote itself.
    const QString saida = QDir(PastaTemporaria()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(saida);
    TParametros valores = parametros;
    // Every %SAIDA% in each value is replaced, so "%SAIDA%/linhas.txt" becomes a path inside the
    // new folder.
    for (auto &p : valores)
        p.second.replace(QLatin1String("%SAIDA%"), saida);

    const Nprocesso::TExecucaoPorNome r = ExecutarPorNome(classe, valores);
    // The text is the status, then the refusal if any, then the messages, always ending in a
    // newline.
    QString texto = QStringLiteral("status %1\n").arg(r.Status);
    if (!r.Erro.isEmpty())
        texto += r.Erro + QLatin1Char('\n');
    texto += r.Mensagens;
    if (!texto.endsWith(QLatin1Char('\n')))
        texto += QLatin1Char('\n');
    // A message naming a written file names it as the parameter did.
    texto.replace(saida, QLatin1String("%SAIDA%"));
    const QDir esperado(pastaEsperada);
    ConferirTexto(esperado.filePath(QStringLiteral("execucao.txt")), texto);
    for (const QString &nome : dataSets) {
        // The dataset is looked up by object name on the result's data module. A missing module, a
        // missing dataset or one that is not a TnClientDataSet fails, and the remaining datasets
        // are still checked.
        auto *ds = r.Dm ? qobject_cast<TnClientDataSet *>(r.Dm->FindComponent(nome)) : nullptr;
        if (!ds) {
            ADD_FAILURE() << classe.toStdString() << " não tem o dataset " << nome.toStdString();
            continue;
        }
        ConferirTexto(esperado.filePath(nome + QStringLiteral(".txt")), TextoDataSet(ds));
    }
    // The output folder is compared against the "saida" subfolder and then removed, even after a
    // mismatch, since ADD_FAILURE does not return.
    ConferirPasta(esperado.filePath(QStringLiteral("saida")), saida);
    QDir(saida).removeRecursively();
}

QString ArvoreMenu(const TnConjuntoModulos &modulos)
{
    TnActionList acoes;
    Nmenu::GerarAcoes(acoes, {}, modulos);
    std::vector<const TnAction *> lista;
    for (int i = 0; i < acoes.Count(); ++i)
        lista.push_back(acoes.Items(i));
    // The stable sort keeps the generation order among actions with equal category, order and
    // caption.
    std::stable_sort(lista.begin(), lista.end(), [](const TnAction *a, const TnAction *b) {
        return std::tie(a->Category, a->MenuIndex, a->Caption) < std::tie(b->Category, b->MenuIndex, b->Caption);
    });
    QString texto;
    for (const TnAction *a : lista) {
        QStringList flags;
        if (a->CriarMenu)
            flags << QStringLiteral("menu");
        if (a->ControlaDireito())
            flags << QStringLiteral("direito");
        texto += QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
                     .arg(a->Category)
                     .arg(a->MenuIndex)
                     .arg(a->Caption, a->NomeClasse(), flags.isEmpty() ? QStringLiteral("-") : flags.join(QLatin1Char(' ')));
    }
    return texto;
}

void CarregarPacotesConstruidos(const QStringList &pacotes)
{
    // Packages are looked for in ../lib relative to the executable's folder. A package whose
    // lib<name>.so is absent is skipped without failing.
    const QDir lib(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib")));
    for (const QString &p : pacotes)
        if (QFileInfo::exists(lib.filePath(QStringLiteral("lib%1.so").arg(p))))
            Npacotes::CarregarPacote(p);
}

} // namespace VexaTest
