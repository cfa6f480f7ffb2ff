// The active-assets query's CSV export: the rows loaded for the parameters (no
// run of the grid needed), every column of the three books, written as they
// stream into one new file of the temporary folder's "ConsultaBensAtivos".

#include "VexaDPConsultaBensAtivos_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nrelatorio.h"
#include "Nutilarquivo.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnProgresso.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

namespace
{

// Columns left out of the file.
const QStringList NaoExportados{QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigobem"),
                                QStringLiteral("NumeroChapeira")};

// Walks the fields in dataset order and drops any whose name is in NaoExportados, ignoring case,
// so "CODIGOBEM" matches "Codigobem". The header and the rows both use this list, which keeps
// their columns aligned.
QList<TnField *> CamposExportados(TnClientDataSet *ds)
{
    QList<TnField *> campos;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (!NaoExportados.contains(ds->Fields(i)->FieldName(), Qt::CaseInsensitive))
            campos << ds->Fields(i);
    return campos;
}

// The field's plain value without double quotes; a text a spreadsheet would run is neutralised.
QString ValorCSV(const TnField *f)
{
    QString texto = f->AsString();
    texto.remove(QLatin1Char('"'));
    // Double quotes are removed because each value is later wrapped in them. Only string and memo
    // fields go through NeutralizarFormula; numbers and dates keep their plain text.
    return f->DataType() == ftString || f->DataType() == ftMemo ? Nrelatorio::NeutralizarFormula(texto) : texto;
}

// Lines gathered before they are written.
constexpr qsizetype TamanhoBloco = 1 << 20;

} // namespace

QString TVexaDPConsultaBensAtivos::PegarPastaArquivos()
{
    return QDir(Nutil::PegarDirTemp()).filePath(QStringLiteral("ConsultaBensAtivos"));
}

// Every label is followed by ';', including the last one, so the header ends in ';' just like each
// row.
QString TVexaDPConsultaBensAtivos::MontarCabecalhoCSV(TnClientDataSet *ds)
{
    QString linha;
    for (const TnField *f : CamposExportados(ds))
        linha += f->DisplayLabel() + QLatin1Char(';');
    return linha;
}

QString TVexaDPConsultaBensAtivos::MontarLinhaCSV(const QList<TnField *> &campos)
{
    QString linha;
    for (const TnField *f : campos)
        linha += QLatin1Char('"') + ValorCSV(f) + QStringLiteral("\";");
    return linha;
}

QString TVexaDPConsultaBensAtivos::GerarArquivoCSV(TnClientDataSet *ds, const QString &pasta)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw EnErro(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
    // A new file: never one that exists (another export of the same millisecond) nor a link.
    QFile arquivo;
    // The name comes from the current time to the millisecond, and NewOnly makes open fail if that
    // file already exists. A retry happens only when the failure is an existing name: it sleeps 1
    // ms so the next name differs. Any other failure throws, and so does a failure on attempt 100,
    // which is the 101st try.
    for (int tentativa = 0;; ++tentativa) {
        arquivo.setFileName(QDir(pasta).filePath(QStringLiteral("ConsultaBensAtivos") +
                                                 QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmsszzz")) +
                                                 QStringLiteral(".csv")));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!arquivo.exists() || tentativa >= 100)
            throw EnErro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
        QThread::msleep(1);
    }
    const QString caminho = arquivo.fileName();
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    // Controls are disabled while the cursor runs through every record. Both the normal path and
    // the failure path re-enable them.
    ds->DisableControls();
    try {
        progresso->SetbtnCancelarVisible(false);
        progresso->MostrarSimples(QString());
        // The total is RecordCount, but progress advances only in steps of 1000. A final remainder
        // is never added, so 2,500 rows reach 2,000.
        progresso->ConfigurarProgressoTotal(ds->RecordCount(), QStringLiteral("Processando informações, aguarde..."));
        const QList<TnField *> campos = CamposExportados(ds);
        // Throws when fewer bytes were written than the block holds; the block is cleared only
        // after a full write.
        const auto gravar = [&](QByteArray &bloco) {
            if (arquivo.write(bloco) != bloco.size())
                throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                 .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
            bloco.clear();
        };
        // The header and every row are encoded to Windows-1252 and end in CRLF.
        QByteArray bloco = Nutilarquivo::ParaWindows1252(MontarCabecalhoCSV(ds) + QStringLiteral("\r\n"));
        int n = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            bloco += Nutilarquivo::ParaWindows1252(MontarLinhaCSV(campos) + QStringLiteral("\r\n"));
            if (bloco.size() >= TamanhoBloco)
                gravar(bloco);
            if (++n % 1000 == 0)
                progresso->IncProgressoTotal(1000);
        }
        // Writes whatever remains, even below the block size. For an empty dataset, that is only
        // the header.
        gravar(bloco);
        if (!arquivo.flush())
            throw EnErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
        arquivo.close();
    } catch (...) {
        arquivo.close();
        QFile::remove(caminho);
        ds->EnableControls();
        progresso->ProgressoDestruir();
        throw;
    }
    ds->EnableControls();
    progresso->ProgressoDestruir();
    return caminho;
}

void TVexaDPConsultaBensAtivos::ValidarParametrosObrigatorios() const
{
    // The company is checked first, so when both parameters are missing only "Parâmetro 'Empresa'
    // requerido" is thrown.
    const QString faltando = FParams.pCodigoEmpresa == 0 ? QStringLiteral("Empresa")
                             : !FParams.pPeriodo.isValid() ? QStringLiteral("Periodo")
                                                           : QString();
    if (!faltando.isEmpty())
        throw EnErro(QStringLiteral("Parâmetro '") + faltando + QStringLiteral("' requerido"));
}

void TVexaDPConsultaBensAtivos::nActExportarDadosCSVExecute()
{
    ExecutarExportacaoCSV();
}

void TVexaDPConsultaBensAtivos::ExecutarExportacaoCSV()
{
    // Empties both datasets and disables their controls. FinalizarConsulta, run through finalizar
    // on every path, re-enables them.
    LimparConsulta();
    // The grid keeps the exported rows only when it had been run.
    const auto finalizar = [this] {
        // When the grid was never run, the rows loaded only for the export are removed again.
        if (!FExecutou)
            for (TnClientDataSet *ds : {cdsDados, cdsDocumentoFis})
                ds->EmptyDataSet();
        FinalizarConsulta();
    };
    try {
        ValidarDado();
        ValidarParametrosObrigatorios();
        {
            // The loading progress lives in this inner scope, so it is destroyed before
            // GerarArquivoCSV creates its own progress.
            std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
            progresso->MostrarTexto(QStringLiteral("Carregando Dados..."));
            CarregarListas();
        }
        // Write errors are only reported in the message tree and the export still finishes
        // normally. Errors from validation or loading reach the outer catch, which finalizes and
        // rethrows.
        try {
            const QString arquivo = GerarArquivoCSV(cdsDados, PegarPastaArquivos());
            GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Dados da consulta gerados em: ") +
                                                             QDir::toNativeSeparators(arquivo));
        } catch (...) {
            GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Erro ao exportar dados:") + TextoDoErro());
        }
    } catch (...) {
        finalizar();
        throw;
    }
    finalizar();
}
