/*
 * Turns a table declaration into a client dataset module. The constructor copies the declaration's
 * extras, and the key and menu actions are answered from the declaration. After the inherited
 * step, DataModuleCreate sets the module's properties, builds fields in memory when there is no
 * table or statement, and picks the reading statement. It then adds indices and layers field
 * definitions: catalogue values first, then each declared field.
 */
#include "TnDMTabela.h"

#include "EnErro.h"
#include "EnField.h"
#include "Ncatalogo.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnExpressao.h"
#include "TnField.h"

TnDMTabela::TnDMTabela(TnDeclaracaoTabela declaracao, QObject *parent)
    : TnDMClientDataSet(parent), FDeclaracao(std::move(declaracao))
{
    TnDefAdic &extras = DefAdic();
    extras.Pacote = FDeclaracao.Pacote;
    extras.VerificaSelecao = FDeclaracao.Selecao;
    extras.OrdemCaption = FDeclaracao.OrdemCaption;
    (FDeclaracao.TipoObjeto == 2 ? extras.Manutencao : extras.Lookup) = FDeclaracao.Parceiro;
}

QString TnDMTabela::ChavePrimaria() const
{
    // The key is chosen in order: the declared Chave, else the catalogue key columns joined by ";"
    // (CODIGOEMPRESA and CONTA give "CODIGOEMPRESA;CONTA"), else the inherited answer.
    if (!FDeclaracao.Chave.isEmpty())
        return FDeclaracao.Chave;
    if (const Nesquema::TTabela *t = Ncatalogo::Tabela(FDeclaracao.Tabela); t && !t->ChavePrimaria.isEmpty())
        return t->ChavePrimaria.join(QLatin1Char(';'));
    return TnDMClientDataSet::ChavePrimaria();
}

void TnDMTabela::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                  const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos, FDeclaracao.Acoes);
}

QString TnDMTabela::ComandoDoCatalogo(const TnDeclaracaoTabela &d)
{
    const Nesquema::TTabela *t = Ncatalogo::Tabela(d.Tabela);
    // An uncatalogued table is an error here, while ChavePrimaria and DataModuleCreate simply skip
    // the catalogue.
    if (!t)
        throw EnErro(QStringLiteral("A tabela %1 não está no catálogo").arg(d.Tabela));
    auto qualificar = [](const QStringList &nomes) {
        QStringList r;
        for (const QString &c : nomes)
            r << QStringLiteral("t_t.") + Nutildb::IdentificadorSQL(c).toUpper();
        return r;
    };
    // Declared columns replace the catalogue's full list. Every name, whether a column or part of
    // the order, gets the prefix "t_t." and is upper-cased after IdentificadorSQL.
    const QStringList colunas = qualificar(d.Colunas.isEmpty() ? t->NomesColunas() : Nutildb::SepararCampos(d.Colunas));
    const QStringList ordem = qualificar(Nutildb::SepararCampos(d.Ordem));
    QString sql = QStringLiteral("select %1 from %2 t_t").arg(colunas.join(QStringLiteral(", ")), t->Nome);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(QLatin1Char(','));
    return sql;
}

void TnDMTabela::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = FDeclaracao.Tabela;
    Caption = FDeclaracao.Caption;
    OrdemCaption = FDeclaracao.OrdemCaption;
    CadCons = FDeclaracao.Parceiro;
    TipoForm = FDeclaracao.TipoForm;
    PodeAlterarChave = FDeclaracao.PodeAlterarChave;
    LinhasFixas = FDeclaracao.LinhasFixas;
    ColunasAjustadas = FDeclaracao.ColunasAjustadas;
    if (FDeclaracao.Tabela.isEmpty() && FDeclaracao.CommandText.isEmpty()) {
        bool emMemoria = false;
        for (const TnCampoTabela &campo : std::as_const(FDeclaracao.Campos))
            if (campo.Tipo != ftUnknown) {
                TnField *f = nClientDataSet()->AddField(campo.Campo, campo.Tipo, campo.Tamanho);
                if (campo.Largura > 0)
                    f->DisplayWidth = campo.Largura;
                emMemoria = true;
            }
        // Only when at least one typed field was added is SQL preparation skipped and the module
        // taken off line. Otherwise the module is left unchanged.
        if (emMemoria) {
            FIgnorarPrepararSQL = true;
            OnLine = false;
        }
    }
    // The statement is chosen in order: the declared CommandText; else empty when neither Ordem
    // nor Colunas is set; else the catalogue select, which throws for an uncatalogued table.
    CommandText = !FDeclaracao.CommandText.isEmpty()                            ? FDeclaracao.CommandText
                  : FDeclaracao.Ordem.isEmpty() && FDeclaracao.Colunas.isEmpty() ? QString()
                                                                                 : ComandoDoCatalogo(FDeclaracao);
    for (const auto &[nome, campos] : std::as_const(FDeclaracao.Indices))
        nClientDataSet()->AddIndex(nome, campos);
    if (!FDeclaracao.IndiceCampos.isEmpty())
        nClientDataSet()->SetIndexFieldNames(FDeclaracao.IndiceCampos);
    // Catalogue values are applied before the declared fields, so a declared Requerido or Padrao
    // overrides them.
    if (const Nesquema::TTabela *t = Ncatalogo::Tabela(FDeclaracao.Tabela))
        for (const Nesquema::TColuna &c : t->Colunas) {
            TnDefinicaoCampo &d = Definir(c.Nome);
            d.Requerido = c.Obrigatoria;
            d.Padrao = c.Padrao;
        }
    for (const TnCampoTabela &campo : std::as_const(FDeclaracao.Campos)) {
        TnDefinicaoCampo &d = Definir(campo.Campo);
        // Only non-empty texts overwrite, so an empty declared text keeps the catalogue's value.
        auto texto = [](QString &destino, const QString &valor) {
            if (!valor.isEmpty())
                destino = valor;
        };
        if (!campo.Rotulo.isEmpty()) {
            d.Rotulo = campo.Rotulo;
            d.DefinirLocal(QStringLiteral("DisplayLabel"));
        }
        texto(d.Dica, campo.Dica);
        texto(d.Lista, campo.Lista);
        texto(d.FormatoExibicao, campo.FormatoExibicao);
        texto(d.FormatoEdicao, campo.FormatoEdicao);
        texto(d.Dicionario, campo.Dicionario);
        texto(d.PadraoGerador, campo.PadraoGerador);
        texto(d.MensagemFaixa, campo.MensagemFaixa);
        texto(d.CamposChaveLookup, campo.CamposChaveLookup);
        texto(d.RestricaoLookup, campo.RestricaoLookup);
        if (campo.Requerido)
            d.Requerido = *campo.Requerido;
        if (campo.Visivel)
            d.Visivel = *campo.Visivel;
        // SemPadrao copies Padrao even when it is invalid. With no Padrao, the catalogue default
        // is replaced by an empty QVariant.
        if (campo.Padrao.isValid() || campo.SemPadrao)
            d.Padrao = campo.Padrao;
        if (campo.Minimo.isValid())
            d.Minimo = campo.Minimo;
        if (campo.Maximo.isValid())
            d.Maximo = campo.Maximo;
        if (campo.RestricaoLookupDaLinha)
            d.RestricaoLookupDaLinha = campo.RestricaoLookupDaLinha;
        if (campo.NaoImportar)
            d.NaoImportar = true;
        if (campo.Memo)
            d.Memo = true;
        if (campo.AoEntrar)
            d.DefIntEnter = campo.AoEntrar;
        if (campo.AoSair)
            d.DefIntExit = campo.AoSair;
        if (campo.AoMudar)
            d.DefIntChange = campo.AoMudar;
        if (campo.Complemento)
            d.EstiloComplemento = *campo.Complemento;
        // Ajustar runs last for each field, so it sees and can change everything set above.
        if (campo.Ajustar)
            campo.Ajustar(d);
    }
}

void TnDMTabela::ExigirUmDe(const QString &campo, const QVariantList &valores, const QString &mensagem)
{
    TnField *f = nClientDataSet()->FieldByName(campo);
    // The check returns on the first value equal under Nexpressao::Igual. An empty list always
    // raises EnField.
    for (const QVariant &v : valores)
        if (Nexpressao::Igual(f->Value(), v))
            return;
    throw EnField(f->FieldName(), mensagem, f);
}
