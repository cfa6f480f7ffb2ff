#include "Nprocesso.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nmodos.h"
#include "TnMsgTreeLista.h"
#include "Nparametros.h"
#include "TnPowerParam.h"
#include "TnControleMensagem.h"
#include "NRegioes.h"
#include "NantesDoCommit.h"
#include "NcadastroParametro.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamGrid.h"
#include "TnDMPowerParamTab.h"
#include "TnClientDataSet.h"
#include "TnDeclaracaoProcesso.h"
#include "TnProgresso.h"
#include "TnProgressoConsole.h"

#include <algorithm>
#include <memory>

namespace {

// A stop asked while a run works (a signal to the job executor) is seen at the
// run's next progress step; where none comes before a commit (a run without
// steps, or whose last step is behind it), the commit raises the silent abort
// instead of making the work durable, so the run rolls back as cancelled. A
// check installed around the run is asked too.
class TGuardaCancelamento {
public:
    TGuardaCancelamento()
        : FAnterior(NantesDoCommit::Instalar([anterior = NantesDoCommit::Atual()] {
              if (TnProgressoConsole::CancelamentoPedido())
                  Abort();
              if (anterior)
                  anterior();
          }))
    {
    }
    ~TGuardaCancelamento() { NantesDoCommit::Instalar(std::move(FAnterior)); }
    TGuardaCancelamento(const TGuardaCancelamento &) = delete;
    TGuardaCancelamento &operator=(const TGuardaCancelamento &) = delete;

private:
    NantesDoCommit::TVerificacao FAnterior;
};

void ExecutarNaTransacao(TnDMPowerParam &dm)
{
    // The dataset regions given back and kept meanwhile go back to the heap
    // when the outermost run ends.
    const NRegioes::TExecucao regioes;
    TnVinculoMensagem vinculo(dm.GetMsgTreeLista());
    const TGuardaCancelamento cancelamento;
    TnDMConexao *conexao = dm.NaoCriarTrans() ? nullptr : nDMConexaoAtual();
    if (!conexao) {
        dm.Executar();
        return;
    }
    // A process that writes nothing (a query, a ledger, a list, a report) says
    // so in its options (SomenteLeitura; a grid process by default): it reads
    // in a read transaction, which waits for no writer and sees the last commit.
    if (dm.Opcoes.value(QStringLiteral("SomenteLeitura")).toBool())
        conexao->StartTransactionRO(1);
    else
        conexao->StartTransaction(1, true, false);
    try {
        dm.Executar();
    } catch (...) {
        conexao->RollBack(1);
        throw;
    }
    conexao->Commit(1);
}

// The first required item (visible and enabled) left empty that the caller did
// not name: the run needs it and nothing derived it from the given values.
QString ObrigatorioNaoInformado(const TnPowerParam &painel, const Nprocesso::TParametrosPorAlias &dados)
{
    for (TnPowerParamItem *item : painel.ItensNaOrdem()) {
        if (!item->Required() || !item->Visible() || !item->Enabled() || !item->Vazio())
            continue;
        const bool informado = std::any_of(dados.begin(), dados.end(), [item](const auto &p) {
            return p.first.compare(item->Alias(), Qt::CaseInsensitive) == 0;
        });
        if (!informado)
            return item->CaptionMostrado().isEmpty()
                       ? QStringLiteral("Falta o parâmetro obrigatório %1.").arg(item->Alias())
                       : QStringLiteral("Falta o parâmetro obrigatório %1 (\"%2\").")
                             .arg(item->Alias(), item->CaptionMostrado());
    }
    return QString();
}

} // namespace

namespace Nprocesso {

bool ExecutarProcesso(TnDMPowerParam &dm)
{
    TnProgresso::EsquecerCancelamento();
    dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        return false;
    ExecutarNaTransacao(dm);
    if (dm.TemForm())
        dm.SalvarParamsINI();
    return true;
}

void ExecutarConduzido(TnDMPowerParam &dm)
{
    if (!dm.ValidadoParaVersaoAtual())
        dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        throw EnErro(dm.PrimeiroErroValidacao());
    ExecutarNaTransacao(dm);
}

TExecucaoPorNome ExecutarPorNome(const QString &classe, const TParametrosPorAlias &dados,
                                 const std::function<QString(TnDMPowerParam &, TParametrosPorAlias &)> &verificar,
                                 const std::function<void(const QString &)> &aoMensagem)
{
    TParametrosPorAlias parametros = dados;
    TExecucaoPorNome r;
    auto recusa = [&r](int status, const QString &erro) -> TExecucaoPorNome && {
        r.Status = status;
        r.Erro = erro;
        return std::move(r);
    };
    if (!Nutilform::ClasseRegistrada(classe))
        return recusa(2, QStringLiteral("Classe não registrada: %1").arg(classe));
    // The right first: a class the user may not run is not even created.
    if (!Ndireito::PodeExecutarPorNome(classe, parametros))
        return recusa(1, QStringLiteral("O usuário %1 não tem direito de executar %2.")
                             .arg(Ndireito::UsuarioAtual().Nome, classe));
    try {
        r.Dm = Nutilform::CriarDMNovo(classe);
    } catch (const EnErro &e) {
        return recusa(2, e.Mensagem());
    }
    auto *processo = qobject_cast<TnDMPowerParam *>(r.Dm.get());
    if (!processo)
        return recusa(2, QStringLiteral("A classe %1 não é um processo.").arg(classe));
    for (const auto &[alias, valor] : parametros)
        if (!processo->npqPowerParam->Find(alias))
            return recusa(2, QStringLiteral("Parâmetro desconhecido de %1: %2").arg(classe, alias));
    if (verificar)
        if (const QString erro = verificar(*processo, parametros); !erro.isEmpty())
            return recusa(2, erro);
    TnMsgTreeLista *arvore = processo->GetMsgTreeLista();
    arvore->SetAoAdicionar(aoMensagem);
    Ndialogs::LimparPerguntasSemResposta();
    try {
        // A code outside a combo's or check list's choices stops the run before
        // anything is read or written.
        for (const auto &[alias, valor] : parametros)
            Nparametros::VerificarCodigosDeclarados(*processo->npqPowerParam->Find(alias), valor);
        {
            // As a user fills the panel; the change and exit steps write to the run's messages.
            TnVinculoMensagem vinculo(arvore);
            processo->npqPowerParam->PreencherComoUsuario(parametros);
        }
        // A run only the desktop makes, before the values are checked.
        if (const TnInterativo &interativo = processo->Declaracao().Interativo;
            Nmodos::EhExecutorJobs() && interativo.Regra && interativo.Regra()) {
            arvore->SetAoAdicionar({});
            return recusa(2, QStringLiteral("Processo interativo: use o desktop."));
        }
        if (const QString falta = ObrigatorioNaoInformado(*processo->npqPowerParam, parametros); !falta.isEmpty()) {
            arvore->SetAoAdicionar({});
            return recusa(2, falta);
        }
        // A date or month in another form, and a company or branch that does
        // not exist, alone or in a list, are refused before anything runs,
        // naming them.
        try {
            for (const auto &[alias, valor] : parametros)
                Nparametros::VerificarFormatoData(processo->Declaracao().Parametros,
                                                  *processo->npqPowerParam->Find(alias));
            NcadastroParametro::Verificar(*processo->npqPowerParam);
        } catch (const EnParam &e) {
            arvore->SetAoAdicionar({});
            return recusa(2, e.Mensagem());
        }
        try {
            if (!ExecutarProcesso(*processo) || processo->ErrosUltimaExecucao() > 0)
                r.Status = 1;
        } catch (const NcadastroParametro::EnForaDoLookup &e) {
            // Refused by the run's own validation, before anything ran: a
            // usage error, as an unknown company or branch.
            if (processo->ValidadoParaVersaoAtual())
                throw;
            arvore->SetAoAdicionar({});
            return recusa(2, e.Mensagem());
        }
    } catch (const EAbort &) {
        r.Status = 1;
    } catch (const std::exception &e) {
        const EnErro *en = dynamic_cast<const EnErro *>(&e);
        arvore->MsgTree(ntMsgErro, en ? en->Mensagem() : QString::fromLocal8Bit(e.what()));
        r.Status = 1;
    }
    // A question nobody answered ends the run as refused; when the run said
    // nothing of it, the question itself is the message.
    const QStringList semResposta = Ndialogs::PerguntasSemResposta();
    if (!semResposta.isEmpty() && r.Status == 0)
        for (const QString &pergunta : semResposta)
            arvore->MsgTree(ntMsgErro, pergunta);
    if (!semResposta.isEmpty())
        r.Status = 1;
    r.PerguntasSemResposta = semResposta;
    arvore->SetAoAdicionar({});
    r.Mensagens = arvore->Texto();
    return r;
}

namespace {

// A grid's dataset as a report: the grid's columns and totals, the heading and
// total rows by its row style; a grid of detail rows (a master link) gives all
// its rows, through a cursor of its own.
TnRelatorio RelatorioDoModelo(const TnDMPowerParam &dm, const TnModeloGrid *grade, TnClientDataSet *cds)
{
    TnRelatorio r = dm.CabecalhoRelatorio();
    r.DataSet = cds;
    if (cds->MasterSource() && cds->Active()) {
        auto todas = std::make_shared<TnClientDataSet>();
        todas->setObjectName(cds->objectName());
        todas->CloneCursor(cds);
        r.DataSetProprio = todas;
        r.DataSet = todas.get();
    }
    if (!grade)
        return r;
    r.Colunas = grade->Colunas;
    r.CamposTotal = grade->CamposTotal;
    r.ColunasChave = grade->ColunasChave;
    if (const auto estilo = grade->EstiloLinha)
        r.TipoLinha = [estilo](TnClientDataSet *ds) {
            switch (estilo(ds)) {
            case elTitulo: return tlrTitulo;
            case elTituloDestacado: return tlrSubTitulo;
            case elTotal: return tlrTotal;
            default: return tlrDetalhe;
            }
        };
    return r;
}

// A result dataset without a tab of its own is named as it is, without the
// "cds" of its name.
QString NomeDoResultado(const QString &nome)
{
    return nome.startsWith(QLatin1String("cds"), Qt::CaseInsensitive) && nome.size() > 3 ? nome.mid(3) : nome;
}

} // namespace

TnRelatorio RelatorioDaGrade(TnDMPowerParamGrid &grade)
{
    return RelatorioDoModelo(grade, &grade.nDBGrid, grade.nClientDataSet);
}

std::optional<TnRelatorio> RelatorioDoProcesso(TnDMPowerParam &dm)
{
    if (std::optional<TnRelatorio> r = dm.Relatorio())
        return r;
    auto *grade = qobject_cast<TnDMPowerParamGrid *>(&dm);
    if (!grade)
        return std::nullopt;
    return RelatorioDaGrade(*grade);
}

QList<TnRelatorio> RelatoriosDoProcesso(TnDMPowerParam &dm)
{
    if (std::optional<TnRelatorio> r = dm.Relatorio())
        return {*r};
    struct TParte {
        QString Nome;
        const TnModeloGrid *Grade;
        TnClientDataSet *DataSet;
    };
    QList<TParte> partes;
    const auto incluir = [&partes](const QString &nome, const TnModeloGrid *grade, TnClientDataSet *cds) {
        if (!cds || cds->FieldCount() == 0)
            return;
        for (const TParte &p : std::as_const(partes))
            if (p.DataSet == cds)
                return;
        partes << TParte{nome, grade, cds};
    };
    auto *grade = qobject_cast<TnDMPowerParamGrid *>(&dm);
    auto *abas = qobject_cast<TnDMPowerParamTab *>(&dm);
    if (grade)
        incluir(abas ? abas->CaptionGrid : NomeDoResultado(grade->nClientDataSet->objectName()), &grade->nDBGrid,
                grade->nClientDataSet);
    // A grid process whose grid is its result has that one report.
    if (grade && !abas && !partes.isEmpty())
        return {RelatorioDaGrade(*grade)};
    if (abas) {
        if (TnClientDataSet *detalhe = abas->DetalheGrid.DataSet)
            incluir(abas->TituloDetalhe.isEmpty() ? NomeDoResultado(detalhe->objectName()) : abas->TituloDetalhe,
                    &abas->DetalheGrid, detalhe);
        for (int i = 0; i < abas->CountTabs(); ++i)
            incluir(abas->Tab(i)->Caption, &abas->Tab(i)->FDBGrid, abas->Tab(i)->FDBGrid.DataSet);
    }
    // The declared results no grid of the process shows (a frame's, a form's),
    // and the datasets it titles for a view (each named by its caption).
    for (const TnResultado &resultado : dm.Declaracao().Resultados)
        incluir(NomeDoResultado(resultado.Nome), nullptr, qobject_cast<TnClientDataSet *>(dm.Objetos(resultado.Nome)));
    for (TnClientDataSet *cds : dm.findChildren<TnClientDataSet *>(QString(), Qt::FindDirectChildrenOnly))
        if (!cds->Caption.isEmpty())
            incluir(cds->Caption, nullptr, cds);
    // A grid process whose grid has no fields until it runs: its grid.
    if (partes.isEmpty() && grade && !abas)
        return {RelatorioDaGrade(*grade)};
    QList<TnRelatorio> relatorios;
    for (const TParte &p : std::as_const(partes)) {
        TnRelatorio r = RelatorioDoModelo(dm, p.Grade, p.DataSet);
        if (partes.size() > 1) {
            r.Parte = p.Nome;
            r.Titulo += QStringLiteral(" - ") + p.Nome;
        }
        relatorios << r;
    }
    return relatorios;
}

QList<TnRelatorio> RelatoriosAGravar(TnDMPowerParam &dm)
{
    const QList<TnRelatorio> todos = RelatoriosDoProcesso(dm);
    QList<TnRelatorio> gravados;
    for (const TnRelatorio &r : todos)
        if (r.DataSet && r.DataSet->Active() && r.DataSet->RecordCount() > 0)
            gravados << r;
    if (gravados.isEmpty() && !todos.isEmpty())
        gravados << todos.first();
    return gravados;
}

QString ArquivoDaParte(const QString &arquivo, const QString &parte)
{
    if (parte.isEmpty())
        return arquivo;
    QString base = arquivo;
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    QString nome = parte;
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    return base + QLatin1Char('-') + nome;
}

} // namespace Nprocesso
