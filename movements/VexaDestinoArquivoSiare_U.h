#pragma once
// Destination 2: the Siare journal file, a credit and a debit record of 372
// characters per entry. The Siare company code, document kind and document
// number are asked while the run is validated.

#include "Nfieldmapper_u.h"
#include "VexaDestinoContabilizacao_U.h"

#include <memory>

class TnClientDataSet;
class TnField;

class TMapDadosSiare : public TnMapaCampos {
public:
    TMapDadosSiare();
    TnField *CodigoEmpresaSiare = nullptr;
    TnField *TipoDocumento = nullptr;
    TnField *NumeroDocumento = nullptr;
};

class TVexaDestinoArquivoSiare : public TVexaDestinoContabilizacao {
public:
    TVexaDestinoArquivoSiare();
    ~TVexaDestinoArquivoSiare() override;

    // Raises, writing nothing, when an account of an entry is not in the company's
    // chart of accounts or a number does not fit its field.
    void ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo) override;
    // The dialog "Informações Adicionais para Arquivo Siare"; when it is cancelled
    // (or cannot be shown) the data stay empty and the file is still written.
    void ColetarInformacoesAdicionais() override;

    TnClientDataSet *cdsDadosSiare() const { return FDadosSiareCds.get(); }

private:
    std::unique_ptr<TnClientDataSet> FDadosSiareCds;
    TMapDadosSiare FDadosSiare;
};
