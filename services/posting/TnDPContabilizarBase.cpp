/*
 * Drives a posting run over each branch of the company. For every branch it runs, inside one
 * database transaction, a posting batch created by class name and set up from this run's
 * parameters. When the journal is written, the period's earlier entries are cleared first in that
 * same transaction; otherwise the lines each batch leaves in the shared line modules are copied
 * into FGrupo, which after all branches is either listed for checking or written to a file.
 * ValidarDado checks the file and branch parameters before Executar runs.
 */
#include "TnDPContabilizarBase.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "NbloqueioBem.h"
#include "Nmodos.h"
#include "Nprocesso.h"
#include "Nutilarquivo.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDMControleEstab.h"
#include "TnDMLctoCtb.h"
#include "TnDPContabiliza.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaArquivoLancamento.h"
#include "VexaLancamento.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <utility>

TnDPContabilizarBase::TnDPContabilizarBase(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(std::move(declaracao), parent)
{
}

TnDPContabilizarBase::~TnDPContabilizarBase() = default;

TnDMControleEstab &TnDPContabilizarBase::GetControleEstab()
{
    return ControleEstab();
}

void TnDPContabilizarBase::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    CarregarData();
    if (FBase.pTipoContabilizar == ArquivoImportacao && !FBase.pConferencia) {
        const QString arquivo = FBase.pArquivo.trimmed();
        // Only a file export outside check mode needs a file name.
        if (arquivo.isEmpty())
            throw EnParam(QStringLiteral("pArquivo"), QStringLiteral("Informe o nome do arquivo."));
        // A name ending in a slash counts as a folder even when no such folder exists.
        if (QFileInfo(arquivo).isDir() || arquivo.endsWith(QLatin1Char('/')))
            throw EnParam(QStringLiteral("pArquivo"),
                          QStringLiteral("O arquivo informado é uma pasta: ") + QDir::cleanPath(arquivo));
    }
    // Branches named that the company does not have are a mistake in the
    // parameter, not a run with nothing to post.
    if (Kxsfuncoes_u::CriarListaEmpresaEstab(QString::number(CodigoEmpresa()), FBase.pCodigoEstab)->RecordCount() == 0)
        throw EnParam(QStringLiteral("pCodigoEstab"), QStringLiteral("Nenhuma Empresa/Filial encontrada."));
}

void TnDPContabilizarBase::CarregarData() {}

int TnDPContabilizarBase::VerificarOpcao(const QString &valor) const
{
    // Entries are compared after trimming: 1 when any of them equals valor, 0 otherwise.
    for (const QString &escolhido : FBase.pContabilizar)
        if (escolhido.trimmed() == valor)
            return 1;
    return 0;
}

void TnDPContabilizarBase::ConfigurarDMContabilizacao(TnDMPowerParam &dp)
{
    const auto definir = [&dp](const char *alias, const QString &valor) {
        dp.Param(QLatin1String(alias))->SetAsString(valor);
    };
    const auto simNao = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    definir("pCodigoEmpresa", QString::number(CodigoEmpresa()));
    definir("pCodigoEstab", QString::number(CodigoEstab()));
    dp.Param(QStringLiteral("pDataInicial"))->SetAsDate(FDataInicial);
    dp.Param(QStringLiteral("pDataFinal"))->SetAsDate(FDataFinal);
    // The batch posts the whole period of the branch, not a single movement.
    definir("pIndividual", QStringLiteral("0"));
    definir("pGravarLctoCtb", simNao(GravarLctoCtb()));
    definir("pConferencia", simNao(FBase.pConferencia));
    // Progress for someone to see: the desktop's window or the job executor's
    // console (whose steps also let a signal stop the run); not the web.
    definir("pExibirProgresso", simNao(!Nmodos::SemDialogos() || Nmodos::EhExecutorJobs()));
}

void TnDPContabilizarBase::LimparLctoContabilizacao() {}

void TnDPContabilizarBase::VerificarPeriodoApurado() {}

void TnDPContabilizarBase::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    // A fresh group for each run, so a file or listing holds only this run's entries.
    FGrupo = std::make_unique<TGrupoLancamento>();
    const std::unique_ptr<TnClientDataSet> estabs =
        Kxsfuncoes_u::CriarListaEmpresaEstab(QString::number(CodigoEmpresa()), FBase.pCodigoEstab);
    bool falhou = false;
    // Each branch is posted on its own; a failing branch marks its node, and the loop goes on with
    // the next one.
    for (estabs->First(); !estabs->Eof(); estabs->Next()) {
        FCodigoEstab = int(estabs->FieldByName(QStringLiteral("CODIGOESTAB"))->AsInteger());
        TnMsgNode *no = arvore.MsgTree(ntMsgInformacao, Kxsfuncoes_u::CriarTextoItemEstab(*estabs));
        if (!ContabilizarEstab(no)) {
            Kxsfuncoes_u::SetarIconErro(no);
            falhou = true;
        }
    }
    // Check mode comes first: nothing is written to a file even when the journal is not stored.
    if (FBase.pConferencia)
        ListarConferencia();
    else if (!GravarLctoCtb()) {
        // Any failed branch stops the file entirely, so a file never holds only part of the
        // branches.
        if (falhou)
            arvore.MsgTree(ntMsgErro, QStringLiteral("Arquivo não gerado: houve filiais com problemas."));
        else
            GravarArquivo();
    }
}

bool TnDPContabilizarBase::ContabilizarEstab(TnMsgNode *no)
{
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    // Only what is stored is cleared and posted again: a file leaves the journal as it is.
    if (GravarLctoCtb() && !ValidarPeriodoContabilizado()) {
        arvore.MsgTree(ntMsgAviso, QStringLiteral("Filial não contabilizada: os lançamentos do período foram mantidos."),
                       no);
        // The kept period counts as success, so the branch node is not marked as an error.
        return true;
    }
    TnDMPtr lote;
    try {
        // The branch's earlier entries and its new ones in one transaction.
        TnTransacao transacao;
        // The lock is taken inside the transaction, before the period check and the clearing.
        NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), CodigoEmpresa());
        VerificarPeriodoApurado();
        if (GravarLctoCtb())
            LimparLctoContabilizacao();
        lote = Nutilform::CriarDMNovo(GetClassDPContabilizacao());
        auto *dp = qobject_cast<TnDMPowerParam *>(lote.get());
        // A class that does not derive from TnDMPowerParam raises EnErro, which the catch below
        // turns into a failed branch.
        if (!dp)
            throw EnErro(QStringLiteral("Classe de contabilização inválida: ") + GetClassDPContabilizacao());
        // The batch's messages join the run's.
        dp->SetMsgTreeLista(&arvore);
        ConfigurarDMContabilizacao(*dp);
        Nprocesso::ExecutarConduzido(*dp);
        // A batch that listed errors has rolled its entries back and said so.
        if (dp->ErrosUltimaExecucao() > 0)
            return false;
        if (!GravarLctoCtb()) {
            // The batch empties the line modules as it starts: take the branch's lines now.
            const auto *ctb = qobject_cast<TnDMLctoCtb *>(Nutilform::CriarDM(GetClassDMCtb()));
            const auto *ger = qobject_cast<TnDMLctoGer *>(Nutilform::CriarDM(GetClassDMGer()));
            if (!ctb || !ger)
                throw EnErro(QStringLiteral("Classes de lançamentos inválidas."));
            // Appends this branch's entries to the run's group; earlier branches' entries stay
            // there.
            TnDPContabiliza::ParaGrupo(ctb->Linhas(), ger->Linhas(), *FGrupo);
        }
        transacao.Commit();
    } catch (...) {
        // Any exception, from the database or from a check, becomes an error under the branch's
        // node and fails the branch.
        arvore.MsgTree(ntMsgErro, TextoDoErro(), no);
        return false;
    }
    return true;
}

void TnDPContabilizarBase::GravarArquivo()
{
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const TGrupoLancamento &grupo = *FGrupo;
    // An empty group gives only a warning and no file.
    if (grupo.Vazio()) {
        arvore.MsgTree(ntMsgAviso, QStringLiteral("Nenhum lançamento gerado."));
        return;
    }
    QStringList linhas;
    for (const TVexaLancamento &l : grupo) {
        QStringList doLancamento = NarquivoLancamento::LinhasDiario(l);
        // The origin key as one more field of the entry line.
        if (FBase.pOrigem)
            doLancamento.first() += QStringLiteral(", \"") + l.ChaveOrigem + QLatin1Char('"');
        linhas << doLancamento;
    }
    // The name goes without extension: ".txt" is added on the rename, so "lctos" becomes
    // lctos.txt.
    QString nome = FBase.pArquivo.trimmed();
    // Written whole beside its name first: a failure leaves an earlier file as it was.
    const QString temporario = Nutilarquivo::GravarConteudoTemporario(linhas, nome, Nmodos::EhHttpExe());
    Nutilarquivo::RenomearArquivo(temporario, nome + QStringLiteral(".txt"));
    arvore.MsgTree(ntMsgInformacao, QStringLiteral("Gerados ") + QString::number(grupo.Count())
                                        + QStringLiteral(" lançamentos"));
    arvore.MsgTree(ntMsgConfirmacao, QStringLiteral("Arquivo gerado com sucesso: ") + nome + QStringLiteral(".txt"));
}

void TnDPContabilizarBase::ListarConferencia()
{
    TnMsgTreeLista &arvore = *GetMsgTreeLista();
    const TGrupoLancamento &grupo = *FGrupo;
    if (grupo.Vazio()) {
        arvore.MsgTree(ntMsgAviso, QStringLiteral("Nenhum lançamento gerado."));
        return;
    }
    // Every entry's lines go under this one node, each prefixed by its origin key.
    TnMsgNode *no = arvore.MsgTree(ntMsgInformacao, QStringLiteral("Lançamentos para conferência (nada foi gravado):"));
    for (const TVexaLancamento &l : grupo)
        for (const QString &linha : NarquivoLancamento::LinhasDiario(l))
            arvore.MsgTree(ntMsgInformacao, l.ChaveOrigem + QStringLiteral(": ") + linha, no);
}
