#include "VexaDCPATBEM_U.h"

#include "Nutil.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnFiltroInativos.h"
#include "VexaPatBemRegras.h"

TVexaDCPATBEM::TVexaDCPATBEM()
{
    DefAdic().Ordem = QStringLiteral("CODIGOEMPRESA,CODIGOBEM");
    DefAdic().OrdemCaption = QStringLiteral("Vexa");
    DefAdic().Atributos = QStringLiteral(
        "select P.CODIGOEMPRESA ,P.DESCRISAO ,P.CODIGOBEM ,P.NUMEROBEM ,P.ADICAO ,P.NUMEROCHAPEIRA ,P.DATAAQUISICAO "
        ",P.QUANTIDADE ,P.VALOR ,P.SITUACAO ,P.DATASITUACAO ,P.BEMAGLUTINADO from patbem P");
    DefAdic().VerificaSelecao = QStringLiteral("CODIGOEMPRESA");
    DefAdic().Pacote = QStringLiteral("Pb");
    DefAdic().Manutencao = QStringLiteral("VexaDMPATBEM");
}

TVexaDCPATBEM::~TVexaDCPATBEM() = default;

void TVexaDCPATBEM::AdicionarAcoes(TnActionList &lista, const TnNotifyAction &onExecute,
                                   const TnConjuntoModulos &modulos, bool flagExtra) const
{
    if (modulos.contains(12)) {
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("01 Cadastros\\00 Consultas");
        a->Caption = QStringLiteral("Cadastro Bem");
        a->CriarMenu = false;
        a->CriarHTTP = a->CriarHTTP || flagExtra;
    }
    if (modulos.contains(4)) {
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("00 Consultas");
        a->Caption = QStringLiteral("Cadastro Bem");
        a->MenuIndex = 3;
        a->ImageIndex = 232;
        a->CriarMenu = false;
        a->CriarHTTP = a->CriarHTTP || flagExtra;
    }
}

void TVexaDCPATBEM::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                     const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    AdicionarAcoes(lista, onExecute, modulos, false);
}

QString TVexaDCPATBEM::PegarVerificaSelecao() const
{
    return QStringLiteral("CODIGOEMPRESA");
}

int TVexaDCPATBEM::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDCPATBEM::ChavePrimaria() const
{
    return QStringLiteral("CODIGOBEM");
}

QString TVexaDCPATBEM::GetFormClass() const
{
    return QStringLiteral("TnFrmConGridInativo");
}

void TVexaDCPATBEM::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATBEM");
    CommandText = QStringLiteral(
        "select t_t.CODIGOEMPRESA ,t_t.DESCRISAO ,t_t.CODIGOBEM ,t_t.NUMEROBEM ,t_t.ADICAO ,t_t.NUMEROCHAPEIRA ,"
        "t_t.DATAAQUISICAO ,t_t.QUANTIDADE ,t_t.VALOR ,t_t.SITUACAO ,t_t.DATASITUACAO ,t_t.BEMAGLUTINADO from patbem "
        "t_t ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOBEM");
    Caption = QStringLiteral("Cadastro Bem");
    OrdemCaption = QStringLiteral("Vexa");
    CadCons = QStringLiteral("VexaDMPATBEM");
    TipoForm = ntfConPersonalizado;
    PodeAlterarChave = false;
    VexaPatBemRegras::DefinirCampos(*this);
    Definir(QStringLiteral("SITUACAO")).Visivel = false;
    Definir(QStringLiteral("DATASITUACAO")).Visivel = false;
    Definir(QStringLiteral("BEMAGLUTINADO")).Visivel = false;
    // The callers search the current index for (company, asset code); the
    // number and addition order is offered besides.
    TnClientDataSet *ds = nClientDataSet();
    ds->AddIndex(QStringLiteral("CodigoEmpresa,NumeroBem"), QStringLiteral("NUMEROBEM;ADICAO"));
    ds->SetIndexFieldNames(QStringLiteral("CODIGOEMPRESA;CODIGOBEM"));
    TnField *descricao = ds->AddField(QStringLiteral("DESCRICAOCOMPLETA"), ftString, 300, fkCalculated);
    descricao->Visible = false;
    ds->OnCalcFields = [this](TnClientDataSet *d) { nClientDataSetCalcFields(d); };
}

void TVexaDCPATBEM::nClientDataSetCalcFields(TnClientDataSet *ds)
{
    ds->FieldByName(QStringLiteral("DESCRICAOCOMPLETA"))
        ->SetAsString(ds->FieldByName(QStringLiteral("NUMEROBEM"))->AsString() + QStringLiteral(" - ")
                      + ds->FieldByName(QStringLiteral("ADICAO"))->AsString() + QStringLiteral(" - ")
                      + ds->FieldByName(QStringLiteral("DESCRISAO"))->AsString());
}

void TVexaDCPATBEM::AntesConfigurar(QObject *form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    Definir(QStringLiteral("SITUACAO")).Visivel = true;
    Definir(QStringLiteral("DATASITUACAO")).Visivel = true;
    for (const char *campo : {"SITUACAO", "DATASITUACAO"})
        if (TnField *f = nClientDataSet()->FindField(QLatin1String(campo)))
            f->Visible = true;
}

void TVexaDCPATBEM::DepoisConfigurar(QObject *form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    FiltroInativos().SetTipo(3);
    FiltroInativos().SetCampoString(PegarCamposBaixa());
    FiltroInativos().SetFiltroString(PegarFiltroBaixados());
    if (nClientDataSet()->Active())
        FiltroInativos().Aplicar(nClientDataSet());
}

void TVexaDCPATBEM::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMClientDataSet::nClientDataSetBeforeDelete(ds);
    VexaPatBemRegras::VerificarExclusao(ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(),
                                        ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger(),
                                        ds->FieldByName(QStringLiteral("DATAAQUISICAO"))->AsDate());
}

QDate TVexaDCPATBEM::DataParaVerificacaoDaContabilizacao() const
{
    TnClientDataSet *ds = nClientDataSet();
    return VexaPatBemRegras::DataParaVerificacaoDaContabilizacao(
        ds->FieldByName(QStringLiteral("CODIGOBEM"))->AsLargeInt(),
        ds->FieldByName(QStringLiteral("DATAAQUISICAO"))->AsDate());
}

int TVexaDCPATBEM::PegarCodigoEstabBem() const
{
    return VexaPatBemRegras::PegarCodigoEstabBem();
}

QString TVexaDCPATBEM::PegarCamposBaixa() const
{
    return QStringLiteral("SITUACAO;DATASITUACAO");
}

QString TVexaDCPATBEM::PegarFiltroBaixados() const
{
    return QStringLiteral("1;2;7;3");
}

// ---- Assets that came out of a merge ------------------------------------------------------

void TVexaDCPATBEMCloud::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                          const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    AdicionarAcoes(lista, onExecute, modulos, true);
}

void TVexaDCPATBEMCloud::PrepararSQL()
{
    // The statement is read by the inherited step, so it is replaced first.
    CommandText = QStringLiteral(
        "SELECT t_t.CODIGOEMPRESA    ,       t_t.DESCRISAO        ,       t_t.CODIGOBEM        ,       "
        "t_t.NUMEROBEM        ,       t_t.ADICAO           ,       t_t.NUMEROCHAPEIRA   ,       t_t.DATAAQUISICAO    ,"
        "       t_t.QUANTIDADE       ,       t_t.VALOR            ,       t_t.SITUACAO         ,       "
        "t_t.DATASITUACAO     ,       t_t.BEMAGLUTINADO       FROM PATBEM t_t             WHERE t_t.BEMAGLUTINADO = "
        "'1'  ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOBEM");
    TVexaDCPATBEM::PrepararSQL();
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATBEM);
VEXA_REGISTRAR_CLASSE(TVexaDCPATBEMCloud);
