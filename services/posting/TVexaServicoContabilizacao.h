#pragma once
// The posting service of the asset model: it turns the accounting tables'
// templates into journal entries and keeps the tables' templates. Created by
// TVexaFactoryContabilizacao::NovoServicoContabilizacao.

#include <QtGlobal>

class TVexaServicoContabilizacao {
public:
    virtual ~TVexaServicoContabilizacao();

    // Replaces the templates of the company's table `tabelaDestino` by copies of
    // those of `tabelaOrigem`, inside the caller's transaction (nothing is changed
    // when it raises). Copying a table onto itself changes nothing.
    virtual void DuplicarLancamentosTabela(int empresa, qint64 tabelaOrigem, qint64 tabelaDestino);
};
