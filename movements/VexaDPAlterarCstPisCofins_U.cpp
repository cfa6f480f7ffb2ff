#include "VexaDPAlterarCstPisCofins_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPAlterarCstPisCofins, TVexaDPAlterarCstPisCofins::TParams);

const QList<TnParametro> &TVexaDPAlterarCstPisCofins::Parametros()
{
    static const QList<TnParametro> parametros = {
        {.Alias = QStringLiteral("pCodigoEmpresa"),
         .Tipo = TnTipoParam::Lookup,
         .Requerido = true,
         .Dicionario = QStringLiteral("CODIGOEMPRESA")},
        {.Alias = QStringLiteral("pPeriodoInicial"),
         .Caption = QStringLiteral("Período Inicial"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
        {.Alias = QStringLiteral("pPeriodoFinal"),
         .Caption = QStringLiteral("Período Final"),
         .Tipo = TnTipoParam::MesAno,
         .Requerido = true,
         .Dicionario = QStringLiteral("DICDATAMESANO")},
        {.Alias = QStringLiteral("pCodigoBem"),
         .Tipo = TnTipoParam::Lookup,
         .Dicionario = QStringLiteral("CODIGOBEM"),
         .CampoLookup = QStringLiteral("CODIGOBEM"),
         .MultiplaSelecao = true},
        {.Alias = QStringLiteral("pAlterar"),
         .Caption = QStringLiteral("Alterar"),
         .Tipo = TnTipoParam::Combo,
         .Requerido = true,
         .Lista = QStringLiteral("CST Pis=1;CST Cofins=2;Ambos=3"),
         .Padrao = QStringLiteral("1")},
        {.Alias = QStringLiteral("pCstAtual"),
         .Caption = QStringLiteral("Valor Atual"),
         .Tipo = TnTipoParam::Inteiro,
         .Requerido = true,
         .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
        {.Alias = QStringLiteral("pCstNova"),
         .Caption = QStringLiteral("Valor Novo"),
         .Tipo = TnTipoParam::Inteiro,
         .Requerido = true,
         .Dicionario = QStringLiteral("CSTPISCOFINSENT")},
    };
    return parametros;
}

TVexaDPAlterarCstPisCofins::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pPeriodoInicial"), pPeriodoInicial);
    Membro(QStringLiteral("pPeriodoFinal"), pPeriodoFinal);
    Membro(QStringLiteral("pCodigoBem"), pCodigoBem);
    Membro(QStringLiteral("pAlterar"), pAlterar);
    Membro(QStringLiteral("pCstAtual"), pCstAtual);
    Membro(QStringLiteral("pCstNova"), pCstNova);
}

TVexaDPAlterarCstPisCofins::TVexaDPAlterarCstPisCofins(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Alterar CST Pis e Cofins");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

void TVexaDPAlterarCstPisCofins::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgExibir(true);
}

void TVexaDPAlterarCstPisCofins::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("50 Utilitários\\80 Dacon"),
                            .Caption = QStringLiteral("Alterar CST Pis e Cofins"),
                            .Ordem = 20,
                            .Http = true}});
}

QString TVexaDPAlterarCstPisCofins::PegarVerificaSelecao() const
{
    return QStringLiteral("CodigoEmpresa");
}

namespace {

int InteiroDoParametro(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EnErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

} // namespace

int TVexaDPAlterarCstPisCofins::GetCodigoEmpresa() const { return InteiroDoParametro(FParams.pCodigoEmpresa); }
int TVexaDPAlterarCstPisCofins::GetAlterar() const { return InteiroDoParametro(FParams.pAlterar); }
int TVexaDPAlterarCstPisCofins::GetCSTAtual() const { return InteiroDoParametro(FParams.pCstAtual); }
int TVexaDPAlterarCstPisCofins::GetCstNova() const { return InteiroDoParametro(FParams.pCstNova); }
QString TVexaDPAlterarCstPisCofins::GetCodigoBem() const { return FParams.pCodigoBem.trimmed(); }

QDate TVexaDPAlterarCstPisCofins::GetPeriodoInicial() const
{
    const QDate d = FParams.pPeriodoInicial;
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate TVexaDPAlterarCstPisCofins::GetPeriodoFinal() const
{
    return FParams.pPeriodoFinal.isValid() ? Nutil::EndOfTheMonth(FParams.pPeriodoFinal) : QDate();
}

TTipoCst TVexaDPAlterarCstPisCofins::GetTipoCst() const
{
    switch (GetAlterar()) {
    case 1: return tcstPIS;
    case 2: return tcstCOFINS;
    default: return tcstAmbos;
    }
}

void TVexaDPAlterarCstPisCofins::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FParams.MapearParams(npqPowerParam);
    if (GetPeriodoInicial() > GetPeriodoFinal())
        throw EnErro(QStringLiteral("Período inicial não pode ser maior que o período final!"));
}

// Under the job executor the question is a notice and the run goes on.
bool TVexaDPAlterarCstPisCofins::ConfirmacaoDoUsuario() const
{
    return Ndialogs::nMessageDlgAviso(
               QStringLiteral("Você está prestes a alterar as informações dos créditos DACON. Lembre-se que não há "
                              "como desfazer as alterações sem um Backup do banco de dados. Deseja realmente continuar?"),
               TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")})
        == 0;
}

void TVexaDPAlterarCstPisCofins::Executar()
{
    TnDMPowerParam::Executar();
    if (!ConfirmacaoDoUsuario()) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Cancelado pelo usuário"));
        return;
    }
    TRecAtualizacaoCST rec;
    rec.Tipo = GetTipoCst();
    rec.CodigoEmpresa = GetCodigoEmpresa();
    rec.DataInicial = GetPeriodoInicial();
    rec.DataFinal = GetPeriodoFinal();
    rec.CstAtual = GetCSTAtual();
    rec.CstNova = GetCstNova();
    rec.Bens = GetCodigoBem();
    try {
        const int alterados = TVexaServicosDACON::AtualizarCSTPisCofins(rec);
        Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao,
                                   QStringLiteral("Número de registros alterados: ") + QString::number(alterados));
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Concluído"));
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Erro ao atualizar informações: ") + e.Mensagem());
    }
}
