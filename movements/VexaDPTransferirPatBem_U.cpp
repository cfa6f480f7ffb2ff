/*
 * Transfers one asset of a company to a destination branch, ledger account, cost centre and
 * location. The constructor declares the panel: company, asset, the destination block from
 * ParametrosDestino and a hidden document flag. A change of company or branch on the panel enables
 * the cost centre and location fields according to that branch's settings. ValidarDado loads the
 * asset and checks the request against its last allocation, then the revaluation state, then the
 * account type. Executar hands the panel to the transfer service and records the operation number,
 * and errors of the run end in the message tree.
 */
#include "VexaDPTransferirPatBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaRepositorioBem.h"
#include "TVexaServicos.h"
#include "TVexaServicosTransferencia.h"
#include "TnAcaoMenu.h"
#include "TnDMControleEstab.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPTransferirPatBem);

namespace {

// Whether the destination branch named on the panel uses the dimension (the
// branch setting UTILCENTROCUSTO or UTILLOCALFISICO): the transfer then needs it.
bool FilialDestinoUtiliza(const TnDMPowerParam *dono, const QString &configuracao)
{
    const TnPowerParam *painel = dono->npqPowerParam;
    const TnPowerParamItem *empresa = painel->Find(QStringLiteral("pCodigoEmpresa"));
    const TnPowerParamItem *estab = painel->Find(QStringLiteral("pCodigoEstab"));
    if (!empresa || !estab)
        return false;
    bool ok = false;
    // The branch must parse as a whole number. A blank or partly typed field, say "" or "1a",
    // makes the dimension not required instead of checking branch 0. The company instead falls
    // back to 0 through StrToIntDef.
    const int codigoEstab = estab->AsString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    return ControleEstab().AsBoolean(int(Nutil::StrToIntDef(empresa->AsString().trimmed(), 0)), codigoEstab,
                                     configuracao);
}

} // namespace

QList<TnParametro> TVexaDPTransferirPatBem::ParametrosDestino(const TnDMPowerParam *dono, TParams *p)
{
    // Builds the member binding only when p is given. With p null every parameter gets an empty
    // binding, so the same list can describe the destination fields without storing their values.
    const auto membro = [p](auto TParams::*m) -> TnMembroParam {
        if (p)
            return &(p->*m);
        return {};
    };
    // The cost centre and location conditions capture dono and read its panel each time they are
    // asked, so they follow the branch typed at that moment. The account lookup offers only
    // TIPOCONTA = 2 accounts.
    return {
        Nparametros::Data(p ? &p->pDataTransferencia : nullptr, {.Alias = QStringLiteral("pDataTransferencia"),
                                                                 .Caption = QStringLiteral("Data Transferência")}),
        Nparametros::Codigo(membro(&TParams::pCodigoEstab), {.Alias = QStringLiteral("pCodigoEstab"),
                                                             .Caption = QStringLiteral("Filial Destino"),
                                                             .Requerido = true,
                                                             .Dicionario = QStringLiteral("CodigoEstab")}),
        Nparametros::Codigo(membro(&TParams::pContaCTB),
                            {.Alias = QStringLiteral("pContaCTB"),
                             .Caption = QStringLiteral("Conta Contábil Destino"),
                             .Dicionario = QStringLiteral("CONTACTBIMOB"),
                             .RestricaoLookup = QStringLiteral("TIPOCONTA = 2"),
                             .Invalido = QStringLiteral("Valor inválido para o parâmetro pContaCTB")}),
        Nparametros::Codigo(membro(&TParams::pCodigoCentroCusto),
                            {.Alias = QStringLiteral("pCodigoCentroCusto"),
                             .Caption = QStringLiteral("Centro Custo Destino"),
                             .RequeridoQuando = {QStringLiteral("a filial de destino utiliza centro de custo"),
                                                 [dono] { return FilialDestinoUtiliza(dono, QStringLiteral("UTILCENTROCUSTO")); }},
                             .Dicionario = QStringLiteral("CODIGOCENTROCUSTO"),
                             .RestricaoLookup = QStringLiteral("TIPOCENTROCUSTO = 2")}),
        Nparametros::Codigo(membro(&TParams::pCodigoLocalFisico),
                            {.Alias = QStringLiteral("pCodigoLocalFisico"),
                             .Caption = QStringLiteral("Local Físico Destino"),
                             .RequeridoQuando = {QStringLiteral("a filial de destino utiliza local físico"),
                                                 [dono] { return FilialDestinoUtiliza(dono, QStringLiteral("UTILLOCALFISICO")); }},
                             .Dicionario = QStringLiteral("CODIGOLOCALFISICO"),
                             .RestricaoLookup = QStringLiteral("TIPOLOCALFISICO = 2")}),
    };
}

TVexaDPTransferirPatBem::TVexaDPTransferirPatBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Transferir Bem"),
                      .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\10 Transferências"),
                                 .Caption = QStringLiteral("Transferir Bem"),
                                 .Ordem = 10}},
                      .Parametros = QList<TnParametro>{Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                                                            {.Dicionario = QStringLiteral("CodigoEmpresa"),
                                                                             .Invalido = QStringLiteral("Valor inválido para o parâmetro pCodigoEmpresa")}),
                                                       Nparametros::Bem(&FParams.pCodigoBem,
                                                                        {.Requerido = true,
                                                                         .Invalido = QStringLiteral(
                                                                             "Valor inválido para o parâmetro pCodigoBem")})}
                                    + ParametrosDestino(this, &FParams)
                                    + QList<TnParametro>{Nparametros::SimNao(
                                        {}, {.Alias = QStringLiteral("pRelacionarDoc"),
                                             .Caption = QStringLiteral("Relacionar Documento"),
                                             .Padrao = QStringLiteral("1")})},
                      .ExibirMensagens = true,
                      // Each transfer is its own transaction.
                      .TransacaoPropria = true},
                     parent)
{
    // The document flag keeps its default "1" and is bound to no member. Though hidden, it still
    // sits on the panel that Executar hands to the transfer service.
    Param(QStringLiteral("pRelacionarDoc"))->SetVisible(false);
    // Recorded at construction. Executar compares the tree bound at run time with this one to
    // learn whether a driving process has bound its own.
    FArvorePropria = GetMsgTreeLista();
}

TVexaDPTransferirPatBem::~TVexaDPTransferirPatBem() = default;

void TVexaDPTransferirPatBem::HabilitarDestinoPorFilial(TnPowerParam *painel)
{
    // Blank or non-numeric codes become 0 here, so a cleared branch asks for the settings of
    // branch 0. Find is dereferenced directly, so all four aliases must be on the panel.
    const int empresa = int(Nutil::StrToIntDef(painel->Find(QStringLiteral("pCodigoEmpresa"))->AsString().trimmed(), 0));
    const int estab = int(Nutil::StrToIntDef(painel->Find(QStringLiteral("pCodigoEstab"))->AsString().trimmed(), 0));
    TnDMControleEstab &controle = ControleEstab();
    painel->Find(QStringLiteral("pCodigoCentroCusto"))
        ->SetEnabled(controle.AsBoolean(empresa, estab, QStringLiteral("UTILCENTROCUSTO")));
    painel->Find(QStringLiteral("pCodigoLocalFisico"))
        ->SetEnabled(controle.AsBoolean(empresa, estab, QStringLiteral("UTILLOCALFISICO")));
}

void TVexaDPTransferirPatBem::npqPowerParamParamChange(TnPowerParam *sender, TnPowerParamItem *item)
{
    // The base handler runs first. Only the company and branch aliases, compared without regard to
    // case, re-evaluate which destination fields are enabled.
    TnDMPowerParam::npqPowerParamParamChange(sender, item);
    if (item->Alias().compare(QLatin1String("pCodigoEmpresa"), Qt::CaseInsensitive) == 0
        || item->Alias().compare(QLatin1String("pCodigoEstab"), Qt::CaseInsensitive) == 0)
        HabilitarDestinoPorFilial(npqPowerParam);
}

qint64 TVexaDPTransferirPatBem::GetCodigoBem() const
{
    return FParams.pCodigoBem;
}

int TVexaDPTransferirPatBem::GetCodigoEmpresa() const
{
    return int(FParams.pCodigoEmpresa);
}

// The typed destination account; 0 when none is given.
qint64 TVexaDPTransferirPatBem::ContaDestino() const
{
    return FParams.pContaCTB;
}

void TVexaDPTransferirPatBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Order matters: ownership is checked before the asset is loaded, and FBem must be set before
    // ValidarInfoTransferencia reads its allocations. Each check throws, so a refused asset never
    // reaches the later checks.
    TVexaServicos::VerificaSeBemPertenceEmpresa(FParams.pCodigoBem, int(FParams.pCodigoEmpresa));
    FBem = TVexaRepositorioBem::BemPeloCodigo(FParams.pCodigoBem);
    ValidarInfoTransferencia();
    ValidarReavaliacao();
    ValidarContaDestino();
}

bool TVexaDPTransferirPatBem::MesmoEstabelecimento() const
{
    // Compares with the last entry of the asset's allocations. ValidarInfoTransferencia makes sure
    // the list is not empty before any of the four comparisons run.
    return FParams.pCodigoEstab == FBem->Alocacoes().Last().CodigoEstab;
}

// An empty account keeps the asset's: it counts as the same.
bool TVexaDPTransferirPatBem::MesmaContaContabil() const
{
    const qint64 conta = ContaDestino();
    return conta == 0 || conta == FBem->Alocacoes().Last().ContaCtb;
}

bool TVexaDPTransferirPatBem::MesmoCentroCusto() const
{
    return FParams.pCodigoCentroCusto == FBem->Alocacoes().Last().CodigoCentroCusto;
}

bool TVexaDPTransferirPatBem::MesmoLocalFisico() const
{
    return FParams.pCodigoLocalFisico == FBem->Alocacoes().Last().CodigoLocalFisico;
}

void TVexaDPTransferirPatBem::ValidarInfoTransferencia()
{
    // Guard for the comparisons below, which all read Alocacoes().Last().
    if (!FBem || FBem->Alocacoes().empty())
        throw EnErro(QStringLiteral("O bem não possui alocação para transferir."));
    // Only a request that matches on all four counts is refused. Take a request for branch 12,
    // account 0, centre 5 and location 7, against a last allocation of 12, any account, 5 and 7:
    // EnBemNoDestino is thrown. Changing only the location lets it through.
    if (MesmoEstabelecimento() && MesmaContaContabil() && MesmoCentroCusto() && MesmoLocalFisico())
        throw EnBemNoDestino(QStringLiteral("Não é possível transferir, o bem já se encontra nos locais informados."));
}

void TVexaDPTransferirPatBem::ValidarReavaliacao()
{
    // The revaluation check takes the asset code and the transfer date. It runs after the
    // placement check, so an asset already at the destination is reported as such first.
    TVexaServicosTransferencia::VerificarReavaliacaoPreviamente(GetCodigoBem(), FParams.pDataTransferencia);
}

void TVexaDPTransferirPatBem::ValidarContaDestino()
{
    // With no account typed, the asset keeps its own account, which needs no check.
    if (FParams.pContaCTB == 0)
        return;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select TIPOCONTA from PLANOESPEC where CODIGOEMPRESA = :EMPRESA and CONTACTB = :CONTA"),
        QVariantList{qint64(GetCodigoEmpresa()), ContaDestino()});
    // A missing chart row gives a null type and is refused just like a type 1 account. The text is
    // trimmed, so a padded " 1" is refused too.
    const QVariant tipo = r.Linhas.isEmpty() ? QVariant() : r.Linhas.first().at(0);
    if (tipo.isNull() || tipo.toString().trimmed() == QLatin1String("1"))
        throw EnErro(QStringLiteral("Conta contábil inválida!\n\rA conta contábil informada deve ser do tipo analítica!"));
}

void TVexaDPTransferirPatBem::Executar()
{
    TnDMPowerParam::Executar();
    // Taken before the run. Equal trees mean this process runs alone; different ones mean a
    // driving process bound its own tree and reports the outcome itself.
    const bool propria = GetMsgTreeLista() == FArvorePropria;
    // Reset so that a failed run leaves UltimaOperacao at 0, not at the previous run's number.
    FUltimaOperacao = 0;
    try {
        try {
            // The service is the transaction (or the savepoint of the caller's).
            const ITransferenciaInfo info = TTransferenciaFactory::npqPowerParamToTransferenciaInfo(npqPowerParam);
            FUltimaOperacao = TVexaServicosTransferencia::EFetuarTranferencia(GetCodigoBem(), info);
        } catch (...) {
            // Any exception from the transfer is rethrown with the asset code in front, e.g. "Erro
            // ao transferir o bem 42: ...". The success messages below are then skipped.
            RelancarComContexto(QStringLiteral("Erro ao transferir o bem ") + QString::number(GetCodigoBem())
                                + QStringLiteral(": "));
        }
        // With a form open, success is reported whatever tree is bound, after Nutildb is asked to
        // update TVexaDMPATCREDITODACON. Without a form, only a process running alone reports it,
        // adding a count of one.
        if (TemForm()) {
            Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
            GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Transferido com sucesso."));
            GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(GetCodigoBem()));
        } else if (propria) {
            // Without a form (the job executor) the run still tells what it moved.
            GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Transferido com sucesso."));
            GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("Bens transferidos: 1"));
            GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(GetCodigoBem()));
        }
    } catch (const EnErro &e) {
        // Only EnErro is caught here, and its message goes to the tree instead of being raised;
        // any other exception type leaves Executar.
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
}
