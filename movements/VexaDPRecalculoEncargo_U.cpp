#include "VexaDPRecalculoEncargo_U.h"

#include "EnErro.h"
#include "Nutilform.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "NutilSQL.h"
#include "TVexaServicos.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"

#include <vector>

VEXA_REGISTRAR_CLASSE(TVexaDPRecalculoEncargo);

TVexaDPRecalculoEncargo::TVexaDPRecalculoEncargo(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Recálculo de Encargo");
    TnPowerParamItem *empresa = npqPowerParam->Add(QStringLiteral("pCodigoEmpresa"), QString(), TnTipoParam::Lookup);
    empresa->Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa->SetRequired(true);
    TnPowerParamItem *bem = npqPowerParam->Add(QStringLiteral("pCodigobem"), QString(), TnTipoParam::Lookup);
    bem->Dicionario = QStringLiteral("CODIGOBEM");
    bem->CampoLookup = QStringLiteral("CODIGOBEM");
    bem->MultiplaSelecao = true;
    bem->RestricaoLookup = QStringLiteral("SITUACAO <> 3");
    bem->SetRequired(true);
    TnPowerParamItem *periodo =
        npqPowerParam->Add(QStringLiteral("pPeriodoInicial"), QStringLiteral("Período Inicial"), TnTipoParam::MesAno);
    periodo->Dicionario = QStringLiteral("DICDATAMESANO");
    periodo->SetRequired(true);
}

TVexaDPRecalculoEncargo::~TVexaDPRecalculoEncargo() = default;

void TVexaDPRecalculoEncargo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgExibir(true);
    // The run opens its own transaction.
    SetNaoCriarTrans(true);
}

void TVexaDPRecalculoEncargo::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                               const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = QStringLiteral("50 Utilitários\\100 Bem");
    a->Caption = QStringLiteral("Recálculo de Encargo");
    a->MenuIndex = 20;
    a->CriarMenu = true;
}

QString TVexaDPRecalculoEncargo::PegarVerificaSelecao() const
{
    return QStringLiteral("CodigoEmpresa");
}

void TVexaDPRecalculoEncargo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    CarregarInfoRecalculo();
    // A month that is not one would regenerate every charge of the assets.
    if (!FPeriodoInicial.isValid())
        throw EnErro(QStringLiteral("Período Inicial inválido: ") + Param(QStringLiteral("pPeriodoInicial"))->AsString());
    ValidarPeriodoContabilizado();
}

void TVexaDPRecalculoEncargo::CarregarInfoRecalculo()
{
    FBens = Param(QStringLiteral("pCodigoBem"))->AsString();
    bool ok = false;
    const int empresa = Param(QStringLiteral("pCodigoEmpresa"))->AsString().trimmed().toInt(&ok);
    FCodigoEmpresa = ok ? empresa : 0;
    FPeriodoInicial = Param(QStringLiteral("pPeriodoInicial"))->AsDate();
}

void TVexaDPRecalculoEncargo::ValidarPeriodoContabilizado()
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(FCodigoEmpresa);
    if (periodos.PossuiContabilizacaoAposData(0, FPeriodoInicial))
        throw EnErro(QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
}

QString TVexaDPRecalculoEncargo::PegarSQLBens() const
{
    // An asset without a situation is an active one: only merged assets (3) stay out.
    return QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = ")
        + Nutil::ValorParaSQL(QVariant(qint64(FCodigoEmpresa)), TTipoValorSQL::Inteiro) + QLatin1Char(' ')
        + Nutilinclusao::FilterInterval(QStringLiteral("CODIGOBEM"), FBens, Nutilinclusao::ComConector)
        + QStringLiteral("AND COALESCE(SITUACAO, 0) <> 3 ");
}

TnProgresso &TVexaDPRecalculoEncargo::Progresso()
{
    if (!FProgresso)
        FProgresso = TnProgresso::Criar(nullptr);
    return *FProgresso;
}

void TVexaDPRecalculoEncargo::Executar()
{
    TnDMPowerParam::Executar();
    SqlResult bens(PegarSQLBens());
    struct TLiberarProgresso {
        std::unique_ptr<TnProgresso> &p;
        ~TLiberarProgresso() { p.reset(); }
    } liberar{FProgresso};

    TnClientDataSet &ds = *bens;
    const int total = ds.RecordCount();
    std::vector<qint64> codigos;
    codigos.reserve(size_t(total));
    for (ds.First(); !ds.Eof(); ds.Next())
        codigos.push_back(ds.Fields(0)->AsLargeInt());

    const QString texto = QStringLiteral("Recalculando encargos...");
    Progresso().MostrarSimples(texto);
    Progresso().ConfigurarProgressoTotal(total, texto);
    // The user may stop the run: it stops at the next asset and nothing is kept.
    Progresso().SetbtnCancelarVisible(true);
    Progresso().MostrarTexto(texto);

    struct TCancelado {};
    TnDMConexao &conexao = nDMConexao();
    qint64 bemAtual = 0;
    conexao.StartTransaction(1, true, false);
    try {
        TVexaServicos::RegerarEncargos(codigos, FPeriodoInicial, [&](qint64 codigoBem) {
            if (Progresso().Cancelado())
                throw TCancelado();
            if (bemAtual)
                Progresso().IncProgressoTotal(1);
            bemAtual = codigoBem;
            Progresso().MostrarTexto(texto + QStringLiteral("Lançamento ") + QString::number(codigoBem));
        });
        if (bemAtual)
            Progresso().IncProgressoTotal(1);
        if (Progresso().Cancelado())
            throw TCancelado();
        conexao.Commit(1);
    } catch (const TCancelado &) {
        conexao.RollBack(1);
        GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("Recálculo cancelado pelo usuário: nenhum encargo foi alterado."));
        return;
    } catch (const std::exception &e) {
        conexao.RollBack(1);
        const EnErro *erro = dynamic_cast<const EnErro *>(&e);
        throw EnErro(QStringLiteral("Erro ao regerar encargos para o bem ") + QString::number(bemAtual)
                     + QLatin1Char(':') + (erro ? erro->Mensagem() : QString::fromLocal8Bit(e.what())));
    }
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Bens recalculados: ") + QString::number(total));
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}
