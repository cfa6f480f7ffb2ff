/*
 * Drives the asset duplication. It asks for the copy count, lists every addition of the original's
 * asset number for picking, and builds the new assets from a first free number. The user edits
 * that list in a second dialog, and it is then written. The run's state lives in members:
 * FQuantidade, FBemOriginal, the two dialogs, and FBem's field map bound to the second dialog's
 * dataset. They are released when each run ends. GravarBens checks numbers and plates again and
 * copies the details inside one transaction, under the numbering guard.
 */
#include "VexaServicoDuplicarBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "TVexaCopiadorBem.h"
#include "TVexaRepositorioBem.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"
#include "TnUtilCFGPat.h"
#include "Utilitarios.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaFrmDuplicarAdicoes_U.h"
#include "VexaFrmDuplicarBem_U.h"

#include <QSet>

namespace {

// Every detail of the original, in the order they are written.
constexpr std::initializer_list<TTabelaCopiaBem> TABELAS_DUPLICADAS = {
    TTabelaCopiaBem::Alocacoes,     TTabelaCopiaBem::Configuracoes,    TTabelaCopiaBem::RegrasDacon,
    TTabelaCopiaBem::CreditosDacon, TTabelaCopiaBem::DocumentosCompra, TTabelaCopiaBem::DadosGrupo,
    TTabelaCopiaBem::Encargos};

template <class T> TnDMPtr NovoDialogoDuplicacao(T *dialogo)
{
    TnDMPtr dm(dialogo);
    dm->Criar();
    return dm;
}

void PostarSeEditando(TnClientDataSet *ds)
{
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
}

} // namespace

TVexaServicoDuplicarBem::TVexaServicoDuplicarBem() = default;

TVexaServicoDuplicarBem::~TVexaServicoDuplicarBem()
{
    DesRegistrarUtilitarios(this);
}

TVexaServicoDuplicarBem &ServicoDuplicarBem()
{
    return Utilitarios::Obter<TVexaServicoDuplicarBem>();
}

void TVexaServicoDuplicarBem::LiberarDialogos()
{
    FForm.reset();
    FFormAdicoes.reset();
    FBemOriginal.reset();
}

void TVexaServicoDuplicarBem::DuplicarBem(qint64 codigoBem)
{
    // The destructor runs on every exit, normal or by exception (including a cancelled dialog), so
    // each run starts without the previous run's dialogs or original.
    struct TLiberar {
        TVexaServicoDuplicarBem *S;
        ~TLiberar() { S->LiberarDialogos(); }
    } liberar{this};
    RecolherInformacoes();
    // Cancelling, a non-number or a value of 0 or less all leave FQuantidade at 0 or below and end
    // the run here.
    if (FQuantidade <= 0)
        return;
    SelecionarAdicoes(codigoBem);
    CriarListaBens(codigoBem);
    // FForm is created only when at least one addition was marked; otherwise nothing is written.
    if (FForm)
        GravarNovosBens();
}

void TVexaServicoDuplicarBem::RecolherInformacoes()
{
    const std::optional<QString> resposta =
        Ndialogs::nInputQueryBox(QStringLiteral("DICINTEIRO4"), QStringLiteral("Dados Adicionais"),
                                 QStringLiteral("Informe a quantidade de cópias"),
                                 QStringLiteral("Informe o número de bens a serem criados baseados no atual"));
    // Text that is not an integer falls back to 0, as does a cancelled prompt.
    FQuantidade = resposta ? int(Nutil::StrToIntDef(resposta->trimmed(), 0)) : 0;
}

void TVexaServicoDuplicarBem::ConfirmarInformacoes(TnDMClientDataSet *dialogo)
{
    // Both dialogs show their list in a 656 x 295 window.
    TnPedidoModal pedido(dialogo->Caption, dialogo);
    pedido.Largura = 656;
    pedido.Altura = 295;
    if (Ndialogs::ExibirModal(pedido) != mrOk)
        Abort();
    // Posts the row still being edited, so the user's last change counts when the list is read
    // afterwards.
    PostarSeEditando(dialogo->nClientDataSet());
}

void TVexaServicoDuplicarBem::SelecionarAdicoes(qint64 codigoBem)
{
    FBemOriginal = TVexaRepositorioBem::BemPeloCodigo(codigoBem);
    if (!FBemOriginal)
        throw EnErro(QStringLiteral("Bem %1 não encontrado.").arg(codigoBem));
    FFormAdicoes = NovoDialogoDuplicacao(new TVexaFrmDuplicarAdicoes);
    auto *dialogo = static_cast<TVexaFrmDuplicarAdicoes *>(FFormAdicoes.get());
    dialogo->Abrir();
    TnClientDataSet *ds = dialogo->MTEhAdicoes();
    // Every PATBEM row of the company that shares the original's asset number: all of its
    // additions, in addition order. The DESCRISAO column fills the dialog's DESCRICAO field.
    const TResultadoSQL adicoes = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT PB.DESCRISAO, PB.NUMEROBEM, PB.ADICAO, PB.VALOR FROM PATBEM PB WHERE PB.NUMEROBEM IN "
                       "(SELECT PB2.NUMEROBEM FROM PATBEM PB2 WHERE PB2.CODIGOBEM = :PCODIGOBEM) AND "
                       "PB.CODIGOEMPRESA = :PCODIGOEMPRESA ORDER BY PB.NUMEROBEM, PB.ADICAO "),
        {codigoBem, FBemOriginal->CodigoEmpresa});
    for (const QVariantList &l : adicoes.Linhas) {
        ds->Append();
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetValue(l[0]);
        ds->FieldByName(QStringLiteral("NUMEROBEM"))->SetValue(l[1]);
        ds->FieldByName(QStringLiteral("ADICAO"))->SetValue(l[2]);
        ds->FieldByName(QStringLiteral("VALOR"))->SetValue(l[3]);
        ds->Post();
    }
    // Set after filling, so the user can change the other fields and the marks but not the
    // numbering.
    ds->FieldByName(QStringLiteral("NUMEROBEM"))->ReadOnly = true;
    ds->FieldByName(QStringLiteral("ADICAO"))->ReadOnly = true;
    ds->First();
    ConfirmarInformacoes(dialogo);
}

QList<TValoresNovoBem> TVexaServicoDuplicarBem::MontarListaBens(const QList<TAdicaoDuplicada> &adicoes,
                                                                int quantidade, qint64 primeiroNumero,
                                                                bool usaChapeira, const QString &chapeiraOriginal)
{
    // The original's plate only decides whether plates are made; its text is not part of the new
    // ones.
    const bool comChapeira = usaChapeira && !chapeiraOriginal.trimmed().isEmpty();
    QList<TValoresNovoBem> bens;
    // With two picked additions, 3 copies and first number 100, this gives 100/0, 100/1, 101/0,
    // 101/1, 102/0 and 102/1. Additions are renumbered by their position among the picked ones, so
    // picked additions 0 and 3 become 0 and 1.
    for (int k = 0; k < quantidade; ++k)
        for (int i = 0; i < adicoes.size(); ++i) {
            TValoresNovoBem b{.NumeroBem = primeiroNumero + k,
                              .Adicao = i,
                              .Valor = adicoes[i].Valor,
                              .Descricao = adicoes[i].Descricao};
            if (comChapeira)
                b.NumeroChapeira = QString::number(b.NumeroBem) + QString::number(b.Adicao);
            bens << b;
        }
    return bens;
}

void TVexaServicoDuplicarBem::CriarListaBens(qint64)
{
    // The additions marked yes, in the dialog's order.
    TnClientDataSet *marcadas = static_cast<TVexaFrmDuplicarAdicoes *>(FFormAdicoes.get())->MTEhAdicoes();
    const QString sim = TVexaFrmDuplicarAdicoes::ValorSim();
    QList<TAdicaoDuplicada> adicoes;
    for (marcadas->First(); !marcadas->Eof(); marcadas->Next())
        if (marcadas->FieldByName(QStringLiteral("DUPLICAR"))->AsString() == sim)
            adicoes << TAdicaoDuplicada{marcadas->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                                        marcadas->FieldByName(QStringLiteral("VALOR"))->AsFloat()};
    if (adicoes.isEmpty())
        return;

    TnUtilCFGPat &cfg = ControlePat();
    cfg.SetCodigoEmpresa(FBemOriginal->CodigoEmpresa);
    // Read outside any transaction, before the dialog; VerificarNumerosEChapeiras checks the whole
    // range again under the guard, because another user may take these numbers meanwhile.
    const qint64 primeiro = TnDMSQLDataSet::PegarProximoCodigo(
        QStringLiteral("PATBEM"), QStringLiteral("NUMEROBEM"),
        QStringLiteral("CODIGOEMPRESA = ")
            + Nutil::ValorParaSQL(QVariant(FBemOriginal->CodigoEmpresa), TTipoValorSQL::Inteiro),
        0, 1);
    FForm = NovoDialogoDuplicacao(new TVexaFrmDuplicarBem(cfg.UtilizaControleChapeira()));
    auto *dialogo = static_cast<TVexaFrmDuplicarBem *>(FForm.get());
    dialogo->Abrir();
    TnClientDataSet *ds = dialogo->cdsBem();
    // Binds FBem's members to the fields of the dialog's dataset, so they follow its current row
    // here and again in GravarNovosBens.
    Nfieldmapper_u::FieldMapper().MapearFields(ds, FBem);
    for (const TValoresNovoBem &b : MontarListaBens(adicoes, FQuantidade, primeiro, cfg.UtilizaControleChapeira(),
                                                    FBemOriginal->NumeroChapeira)) {
        ds->Append();
        FBem.DESCRISAO->SetAsString(b.Descricao);
        FBem.NUMEROBEM->SetAsLargeInt(b.NumeroBem);
        FBem.ADICAO->SetAsInteger(b.Adicao);
        FBem.VALOR->SetAsFloat(b.Valor);
        // A blank plate leaves the field untouched.
        if (!b.NumeroChapeira.isEmpty())
            FBem.NUMEROCHAPEIRA->SetAsString(b.NumeroChapeira);
        ds->Post();
    }
    FBem.NUMEROBEM->ReadOnly = true;
    FBem.ADICAO->ReadOnly = true;
    ds->First();
    ConfirmarInformacoes(dialogo);
}

void TVexaServicoDuplicarBem::VerificarNumerosEChapeiras(int empresa, const QList<TValoresNovoBem> &bens)
{
    // Needs a non-empty list; GravarBens returns on an empty one before calling this.
    qint64 menor = bens.first().NumeroBem, maior = menor;
    QSet<QString> chapeiras;
    for (const TValoresNovoBem &b : bens) {
        menor = qMin(menor, b.NumeroBem);
        maior = qMax(maior, b.NumeroBem);
        const QString chapeira = b.NumeroChapeira.trimmed();
        if (chapeira.isEmpty())
            continue;
        // Plates are compared trimmed, so " 1011" and "1011" clash within the list itself.
        if (chapeiras.contains(chapeira))
            throw EnErro(QStringLiteral("Já existe um bem cadastrado com o número de chapeira informado!"));
        chapeiras.insert(chapeira);
    }
    // The new numbers follow one another from the first free number read before the dialogs.
    const TResultadoSQL ocupado = Nutildb::ConsultarSQL(
        QStringLiteral("select min(NUMEROBEM) from PATBEM where CODIGOEMPRESA = :E and NUMEROBEM between :I and :F"),
        {empresa, menor, maior});
    if (const QVariant n = ocupado.Linhas.value(0).value(0); !n.isNull())
        throw EnErro(QStringLiteral("O número de bem %1 já está em uso; refaça a duplicação.").arg(n.toLongLong()));
    if (chapeiras.isEmpty())
        return;
    // Every plate of the company is read and compared trimmed in memory, so stored plates with
    // surrounding spaces still match.
    const TResultadoSQL usadas = Nutildb::ConsultarSQL(
        QStringLiteral("select distinct NUMEROCHAPEIRA from PATBEM where CODIGOEMPRESA = :E and NUMEROCHAPEIRA is "
                       "not null"),
        {empresa});
    for (const QVariantList &l : usadas.Linhas)
        if (chapeiras.contains(l[0].toString().trimmed()))
            throw EnErro(QStringLiteral("Já existe um bem cadastrado com o número de chapeira informado!"));
}

void TVexaServicoDuplicarBem::GravarNovosBens()
{
    TnClientDataSet *ds = static_cast<TVexaFrmDuplicarBem *>(FForm.get())->cdsBem();
    QList<TValoresNovoBem> bens;
    // Reads the rows back after the dialog, including the user's changes to description, value and
    // plate.
    for (ds->First(); !ds->Eof(); ds->Next())
        bens << TValoresNovoBem{.NumeroBem = FBem.NUMEROBEM->AsLargeInt(),
                                .Adicao = int(FBem.ADICAO->AsInteger()),
                                .Valor = FBem.VALOR->AsFloat(),
                                .Descricao = FBem.DESCRISAO->AsString(),
                                .NumeroChapeira = FBem.NUMEROCHAPEIRA->AsString()};
    if (bens.isEmpty())
        return;
    GravarBens(FBemOriginal->Codigo, FBemOriginal->CodigoEmpresa, bens);
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATBEM"), QString(), FBemOriginal->CodigoEmpresa);
    Ndialogs::nShowMessage(QStringLiteral("Novos bens criados com sucesso."));
}

void TVexaServicoDuplicarBem::GravarBens(qint64 origem, int empresa, const QList<TValoresNovoBem> &bens)
{
    if (bens.isEmpty())
        return;
    try {
        TnTransacao transacao;
        const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
            empresa, {}, VexaContabilizacaoMovimento::TGravacaoGuardada::NumerandoBens);
        // Checked after the guard is taken, so numbers and plates found free stay free until the
        // commit.
        VerificarNumerosEChapeiras(empresa, bens);
        TVexaCopiadorBem::CopiarBens(origem, bens, TABELAS_DUPLICADAS);
        transacao.Commit();
    } catch (...) {
        // Without the commit, everything done in this run is undone, and the error is raised again
        // with the prefix.
        RelancarComContexto(QStringLiteral("Erro ao gravar os bens: "));
    }
}
